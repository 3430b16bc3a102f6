#pragma once

class Properties;

// The two records of a launch (the chosen JVM, then the settings), when a debug file is
// configured.
void writeDebugRecords(const Properties& properties);

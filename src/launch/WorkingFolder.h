#pragma once

class Properties;

// With the caller's folder as working folder, the paths the configuration gives the
// launcher (jars and library folders, splash and debug file) still mean paths of the
// application: each relative one is made absolute against the self home, so the JVM
// gets absolute paths. The JVM library is always loaded by its absolute path.
void resolveFoldersForWorkingDir(Properties& properties);

// Makes the configured working folder current, just before the VM is created: the
// launcher's own work runs in the application folder either way.
void enterWorkingDir(const Properties& properties);

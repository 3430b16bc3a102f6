#pragma once

class Properties;

// With the caller's folder as working folder, the folders the configuration names for
// the class path and library path still mean folders of the application: each relative
// one is made absolute against the self home, so the JVM gets absolute paths.
void resolveFoldersForWorkingDir(Properties& properties);

// Makes the configured working folder current, just before the VM is created: the
// launcher's own work runs in the application folder either way.
void enterWorkingDir(const Properties& properties);

#pragma once
// Options of the java command that the VM itself refuses: it answers "Unrecognized
// option" and the launch fails with "Cannot create Java VM.". Each has .lap lines that
// do its job.
#include <optional>
#include <string>
#include <vector>

#include "platform/Disk.h"

struct RefusedOption {
    std::wstring option;                // as the java command spells it: "-cp", "-jar", "-splash"
    std::vector<std::wstring> instead;  // the .lap lines that do its job, in order
};

// The refused option that a JVM option line (as it reaches the VM) starts with, written
// as the java command takes it: alone, or followed by its value after a blank, "=" or
// ":" ("-cp lib", "-cp=lib", "-splash:logo.png"). Quotes around the value are dropped,
// as a shell would. Empty for every other line, "-cpu" and "-Djava.class.path=lib"
// among them.
std::optional<RefusedOption> findRefusedOption(const std::wstring& line);

// An option the VM refuses, known without creating it.
struct VmRefusal {
    std::wstring option;   // the option as it reaches the VM
    std::wstring reason;   // why, for a person
    std::wstring vmWords;  // what the VM prints as it refuses it, as one line
    // The VM ends the process as it refuses (its own limits, once every option is read)
    // rather than returning from its creation (an option it cannot parse).
    bool endsTheProcess;
};

// The first option of the list (in the order it reaches the VM) that the VM refuses: an
// option only the java command knows; one that ends in an invisible character (a -D
// property takes it as part of its value); one the chosen JVM's feature release no
// longer knows; two options on one line; a -javaagent jar or an -agentpath library with a
// folder in its name that is not there (relative to
// the current folder: call it in the folder the VM runs in); then what the VM checks once
// every option is read: two garbage collectors, the heap sizes it refuses (a maximum
// below 2 MB, an initial size above the maximum). The version is the JVM's, "17.0.9" or
// "1.8.0_392"; empty when unknown.
std::optional<VmRefusal> findVmRefusal(const std::vector<std::wstring>& options, const std::wstring& jvmVersion,
                                       const platform::Disk& disk);

// 8 for "1.8.0_392", 17 for "17.0.9"; -1 when the text gives none.
int featureRelease(const std::wstring& version);

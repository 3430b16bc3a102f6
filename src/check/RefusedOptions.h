#pragma once
// Options of the java command that the VM itself refuses: it answers "Unrecognized
// option" and the launch fails with "Cannot create Java VM.". Each has .lap lines that
// do its job.
#include <optional>
#include <string>
#include <vector>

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

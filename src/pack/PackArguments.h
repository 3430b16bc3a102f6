#pragma once
// The command line of tovir-pack.
#include <string>
#include <vector>

constexpr char packUsage[] =
    "usage: tovir-pack [options] --name NAME --target TARGET... <jar or folder of jars>";

// The targets an application folder can be made for, in the order they are made.
const std::vector<std::wstring>& packTargetNames();

enum class PackAction { pack, help, version };

struct PackCommand {
    PackAction action = PackAction::pack;
    std::wstring input;                 // the jar, or a folder of jars
    std::wstring name;                  // the application's name: bin/<name>[.exe]
    std::vector<std::wstring> targets;  // in packTargetNames() order, each once
    std::wstring output = L"dist";      // the folders are <output>/<target>
    std::wstring launchers;             // a folder holding <target>/tovir[.exe]; empty: beside tovir-pack
    std::wstring mainClass;
    std::wstring minJava, maxJava;
    std::wstring maxHeap;         // an -Xmx size, such as 512m
    std::wstring maxHeapPercent;  // of the physical memory
    std::wstring splash;          // an image file
    std::wstring icon;            // .ico or .png
    std::wstring manifest;        // an application manifest replacing the launcher's
    std::wstring productName, description, company, copyright, appVersion;
    std::wstring downloadUrl;     // where to get Java, when none fits
    std::wstring installFolder;   // where the Linux folder will be installed, for its .desktop file
    bool console = false;
    bool startupArchive = false;
    bool force = false;
    std::wstring error;  // a usage error; then nothing else counts

    bool valid() const { return error.empty(); }
};

// Reads the arguments after the program name. Options and the one input path may come in
// any order; an option's value is the next argument or follows "=" ("--name=App"); "--"
// ends the options. --target repeats and takes a comma-separated list. "--help" (or
// "-h") or "--version" asks for that text alone, whatever else is given.
PackCommand parsePackArguments(const std::vector<std::wstring>& arguments);

// What a usage error prints: "tovir-pack: error: " and the error, its control characters
// escaped, then the usage line.
std::string packUsageErrorText(const PackCommand& command);

std::string packHelpText();

std::string packVersionText();

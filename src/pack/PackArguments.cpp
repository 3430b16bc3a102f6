#include "pack/PackArguments.h"

#include <algorithm>

#include "common/Text.h"

namespace {

struct ValueOption {
    const wchar_t* name;
    std::wstring PackCommand::*field;
};

const ValueOption valueOptions[] = {
    {L"--name", &PackCommand::name},
    {L"--output", &PackCommand::output},
    {L"--launchers", &PackCommand::launchers},
    {L"--main-class", &PackCommand::mainClass},
    {L"--min-java", &PackCommand::minJava},
    {L"--max-java", &PackCommand::maxJava},
    {L"--max-heap", &PackCommand::maxHeap},
    {L"--max-heap-percent", &PackCommand::maxHeapPercent},
    {L"--splash", &PackCommand::splash},
    {L"--icon", &PackCommand::icon},
    {L"--manifest", &PackCommand::manifest},
    {L"--product-name", &PackCommand::productName},
    {L"--description", &PackCommand::description},
    {L"--company", &PackCommand::company},
    {L"--copyright", &PackCommand::copyright},
    {L"--app-version", &PackCommand::appVersion},
    {L"--java-download-url", &PackCommand::downloadUrl},
    {L"--install-folder", &PackCommand::installFolder},
};

struct FlagOption {
    const wchar_t* name;
    bool PackCommand::*field;
};

const FlagOption flagOptions[] = {
    {L"--console", &PackCommand::console},
    {L"--startup-archive", &PackCommand::startupArchive},
    {L"--force", &PackCommand::force},
};

// The short forms, as the long ones.
std::wstring longForm(const std::wstring& option) {
    if (option == L"-n") return L"--name";
    if (option == L"-t") return L"--target";
    if (option == L"-o") return L"--output";
    if (option == L"-f") return L"--force";
    if (option == L"-h") return L"--help";
    return option;
}

bool addTargets(PackCommand& command, const std::wstring& list) {
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = list.find(L',', from);
        const std::wstring target = list.substr(from, comma == std::wstring::npos ? std::wstring::npos : comma - from);
        const auto& known = packTargetNames();
        if (std::find(known.begin(), known.end(), target) == known.end()) {
            command.error = L"unknown target \"" + target + L"\"; the targets are win32, win64, linux and linux-aarch64";
            return false;
        }
        if (std::find(command.targets.begin(), command.targets.end(), target) == command.targets.end())
            command.targets.push_back(target);
        if (comma == std::wstring::npos) return true;
        from = comma + 1;
    }
}

bool isDecimal(const std::wstring& text) {
    return !text.empty() && text.size() <= 9 && text.find_first_not_of(L"0123456789") == std::wstring::npos;
}

// A size as -Xmx takes it: digits, then k, m, g or t in either case, or nothing (bytes).
bool isHeapSize(const std::wstring& text) {
    const std::wstring digits = !text.empty() && std::wstring(L"kKmMgGtT").find(text.back()) != std::wstring::npos
                                    ? text.substr(0, text.size() - 1)
                                    : text;
    return isDecimal(digits) && digits.find_first_not_of(L'0') != std::wstring::npos;
}

// A name that is a file name on every target: no separator, no character Windows
// refuses, no control character, not "." or "..", no blank or dot at its end.
bool isApplicationName(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L".." || name.back() == L' ' || name.back() == L'.') return false;
    for (wchar_t c : name)
        if (c < 0x20 || c == 0x7F || std::wstring(L"/\\:*?\"<>|").find(c) != std::wstring::npos) return false;
    return true;
}

std::wstring checkValues(const PackCommand& command) {
    if (command.input.empty()) return L"the jar or folder of jars is missing";
    if (command.name.empty()) return L"--name is missing";
    if (!isApplicationName(command.name))
        return L"--name \"" + command.name + L"\" is not a file name (no / \\ : * ? \" < > |, no control character, "
               L"no blank or dot at the end)";
    if (command.targets.empty()) return L"--target is missing";
    if (command.output.empty()) return L"--output is empty";
    if (!command.maxHeap.empty() && !isHeapSize(command.maxHeap))
        return L"--max-heap takes a size such as 512m or 2g, not \"" + command.maxHeap + L"\"";
    if (!command.maxHeapPercent.empty() &&
        (!isDecimal(command.maxHeapPercent) || std::stoul(command.maxHeapPercent) < 1 || std::stoul(command.maxHeapPercent) > 100))
        return L"--max-heap-percent takes a whole number from 1 to 100, not \"" + command.maxHeapPercent + L"\"";
    if (!command.downloadUrl.empty() && !startsWith(command.downloadUrl, L"https://"))
        return L"--java-download-url takes an https: address, not \"" + command.downloadUrl + L"\"";
    for (const std::wstring* text : {&command.minJava, &command.maxJava, &command.mainClass, &command.productName,
                                     &command.description, &command.company, &command.copyright, &command.appVersion})
        if (withoutControlCharacters(*text) != *text || text->find(L'\t') != std::wstring::npos)
            return L"an option's value holds a control character";
    return L"";
}

}  // namespace

const std::vector<std::wstring>& packTargetNames() {
    static const std::vector<std::wstring> names = {L"win32", L"win64", L"linux", L"linux-aarch64"};
    return names;
}

PackCommand parsePackArguments(const std::vector<std::wstring>& arguments) {
    PackCommand command;
    bool optionsEnded = false;
    for (std::size_t next = 0; next < arguments.size(); ++next) {
        const std::wstring& argument = arguments[next];
        if (optionsEnded || argument.size() < 2 || argument[0] != L'-') {
            if (!command.input.empty()) {
                command.error = L"one jar or folder is packed at a time, not also \"" + argument + L"\"";
                return command;
            }
            if (argument.empty()) {
                command.error = L"the jar or folder path is empty";
                return command;
            }
            command.input = argument;
            continue;
        }
        if (argument == L"--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = startsWith(argument, L"--") ? argument.find(L'=') : std::wstring::npos;
        const std::wstring option = longForm(argument.substr(0, equals));
        if (option == L"--help") {
            command.action = PackAction::help;
            return command;
        }
        if (option == L"--version") {
            command.action = PackAction::version;
            return command;
        }
        const FlagOption* flag = nullptr;
        for (const FlagOption& candidate : flagOptions)
            if (option == candidate.name) flag = &candidate;
        if (flag) {
            if (equals != std::wstring::npos) {
                command.error = option + L" takes no value";
                return command;
            }
            command.*(flag->field) = true;
            continue;
        }
        const ValueOption* valued = nullptr;
        for (const ValueOption& candidate : valueOptions)
            if (option == candidate.name) valued = &candidate;
        if (!valued && option != L"--target") {
            command.error = L"unknown option " + argument;
            return command;
        }
        std::wstring value;
        if (equals != std::wstring::npos) {
            value = argument.substr(equals + 1);
        } else if (next + 1 < arguments.size()) {
            value = arguments[++next];
        } else {
            command.error = option + L" takes a value";
            return command;
        }
        if (option == L"--target") {
            if (!addTargets(command, value)) return command;
        } else {
            command.*(valued->field) = value;
        }
    }
    // In the one order, whatever order they were given in.
    std::vector<std::wstring> ordered;
    for (const std::wstring& target : packTargetNames())
        if (std::find(command.targets.begin(), command.targets.end(), target) != command.targets.end()) ordered.push_back(target);
    command.targets = ordered;
    if (command.action == PackAction::pack) command.error = checkValues(command);
    return command;
}

std::string packUsageErrorText(const PackCommand& command) {
    return "tovir-pack: error: " + encodeUtf8(escapeControlCharacters(command.error)) + "\n" + packUsage + "\n";
}

std::string packHelpText() {
    return std::string(packUsage) +
           "\n"
           "\n"
           "Makes a ready application folder per target from a jar (or a folder of jars): the\n"
           "launcher as bin/NAME (bin/NAME.exe on Windows), its bin/NAME.lap written from the\n"
           "jar's manifest and these options, and lib/ with the jars; then checks it with\n"
           "tovir-check's rules and prints the verdict.\n"
           "\n"
           "  -n, --name NAME         the application's name: its launcher and .lap file\n"
           "  -t, --target TARGET     win32, win64, linux or linux-aarch64; repeat it or give\n"
           "                          a comma-separated list\n"
           "  -o, --output FOLDER     where the folders go, one per target (default dist)\n"
           "  -f, --force             empty an output folder that is not empty first\n"
           "  --launchers FOLDER      the launchers as FOLDER/TARGET/tovir[.exe] (default: the\n"
           "                          launchers/ folder beside tovir-pack, and for its own\n"
           "                          target the launcher beside it)\n"
           "  --main-class CLASS      the main class, for jars whose manifest names none\n"
           "  --min-java VERSION      the lowest Java version the application accepts\n"
           "  --max-java VERSION      the highest one\n"
           "  --max-heap SIZE         the maximum heap, as -Xmx takes it (512m, 2g)\n"
           "  --max-heap-percent N    the maximum heap as a percentage of the memory\n"
           "  --splash IMAGE          a splash screen image, copied to lib/\n"
           "  --startup-archive       keep a class-data archive, for faster starts\n"
           "  --java-download-url URL where to get Java, shown when none fits\n"
           "  --console               Windows: a console program (standard streams, no\n"
           "                          dialogs); Linux: started in a terminal from the menu\n"
           "  --icon FILE             the icon, .ico or .png (scaled to 16 to 256 pixels)\n"
           "  --product-name TEXT     Windows version information and the Linux menu entry:\n"
           "  --description TEXT        by default the manifest's Implementation-Title or\n"
           "  --company TEXT            the name, its Implementation-Vendor and its\n"
           "  --copyright TEXT          Implementation-Version\n"
           "  --app-version VERSION\n"
           "  --manifest FILE         Windows: the application manifest to use instead of\n"
           "                          the launcher's own\n"
           "  --install-folder FOLDER Linux: where the folder will be installed, for the\n"
           "                          .desktop file (default /opt/NAME)\n"
           "  -h, --help              print this text\n"
           "  --version               print the version\n"
           "\n"
           "Exit status: 0 made and checked, 1 it could not be made or its check says the\n"
           "launch would fail, 2 wrong usage.\n";
}

std::string packVersionText() {
    return "tovir-pack " TOVIR_VERSION "\n";
}

#include "pack/ApplicationLap.h"

#include "common/Text.h"

namespace {

void line(std::wstring& text, const std::wstring& key, const std::wstring& value) {
    if (!value.empty()) text += key + L"=" + value + L"\n";
}

// A string value of a desktop entry: backslash and the control characters escaped.
std::wstring desktopString(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\\') out += L"\\\\";
        else if (c == L'\n') out += L"\\n";
        else if (c == L'\t') out += L"\\t";
        else if (c == L'\r') out += L"\\r";
        else out += c;
    }
    return out;
}

// The Exec value: the path quoted where it holds a reserved character, then as a string
// value; "%" is doubled, since Exec gives it a meaning.
std::wstring desktopCommand(const std::wstring& path) {
    bool quote = false;
    std::wstring quoted;
    for (wchar_t c : path) {
        if (std::wstring(L" \t\n\"'\\><~|&;$*?#()`").find(c) != std::wstring::npos) quote = true;
        if (std::wstring(L"\"`$\\").find(c) != std::wstring::npos) quoted += L'\\';
        quoted += c == L'%' ? std::wstring(L"%%") : std::wstring(1, c);
    }
    return desktopString(quote ? L"\"" + quoted + L"\"" : quoted);
}

}  // namespace

std::string applicationLap(const LapContent& lap, const std::wstring& name, bool windows) {
    std::wstring text = L"# " + name + L".lap: made by tovir-pack " TOVIR_VERSION L" from " + lap.madeFrom +
                        L". docs/configuration.md describes every key;\n"
                        L"# tovir-check shows what the launcher does with them.\n"
                        L"tovir.error.show.detail=true\n";
    if (!lap.mainJar.empty()) {
        line(text, L"tovir.main.jar", lap.mainJar);
    } else {
        line(text, L"tovir.main.class", lap.mainClass);
        line(text, L"tovir.classpath.jars.dir", L"lib");
    }
    line(text, L"tovir.min.java.version", lap.minJava);
    line(text, L"tovir.max.java.version", lap.maxJava);
    line(text, L"tovir.jvm.download.url", lap.downloadUrl);
    line(text, L"tovir.memory.max.total.percent", lap.maxHeapPercent);
    if (!lap.maxHeap.empty()) text += L"-Xmx" + lap.maxHeap + L"\n";
    line(text, L"tovir.splash", lap.splash);
    if (lap.startupArchive) line(text, L"tovir.startup.archive", L"on");

    std::string bytes;
    bool ascii = true;
    for (wchar_t c : text) ascii = ascii && c < 0x80;
    if (windows && !ascii) bytes = "\xEF\xBB\xBF";
    for (char c : encodeUtf8(text)) {
        if (c == '\n' && windows) bytes += '\r';
        bytes += c;
    }
    return bytes;
}

std::string desktopEntry(const DesktopContent& entry) {
    std::wstring text = L"[Desktop Entry]\nType=Application\nName=" + desktopString(entry.name) + L"\n";
    if (!entry.comment.empty()) text += L"Comment=" + desktopString(entry.comment) + L"\n";
    text += L"Exec=" + desktopCommand(entry.executable) + L"\n";
    if (!entry.icon.empty()) text += L"Icon=" + desktopString(entry.icon) + L"\n";
    text += std::wstring(L"Terminal=") + (entry.terminal ? L"true" : L"false") + L"\n";
    return encodeUtf8(text);
}

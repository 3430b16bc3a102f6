#include "launch/VmFailureProbe.h"

#include <vector>

#include "common/Failure.h"
#include "common/KeptForProcess.h"
#include "common/Text.h"
#include "launch/VmCreationWatch.h"
#include "platform/platform.h"

namespace {

// The request: this line, the library's path in UTF-8, then each option string as the
// VM got it, each ended by a zero byte (no option string holds one).
constexpr char requestStart[] = "tovir vm probe 1";

std::string request(const std::wstring& library, const JavaVMInitArgs& args) {
    std::string text = std::string(requestStart) + '\0' + encodeUtf8(library) + '\0';
    for (jint i = 0; i < args.nOptions; ++i) text.append(args.options[i].optionString).push_back('\0');
    return text;
}

bool readRequest(const std::string& text, std::wstring& library, std::vector<std::string>& options) {
    std::vector<std::string> fields;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = text.find('\0', begin);
        if (end == std::string::npos) return false;  // cut short
        fields.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    if (fields.size() < 2 || fields[0] != requestStart) return false;
    library = decodeText(fields[1].data(), fields[1].size(), TextEncoding::utf8);
    options.assign(fields.begin() + 2, fields.end());
    return true;
}

// The VM ends the probe through its abort hook when it refuses to start.
[[noreturn]] void answerAndEnd(const ReportedFailure&) {
    platform::answerHelper(encodeUtf8(VmCreationWatch::printedByTheVm()));
    platform::exitProcess(1);
}

}  // namespace

std::wstring probeVmFailure(const std::wstring& library, const JavaVMInitArgs& args, unsigned timeoutMilliseconds) {
    const std::optional<std::string> answer =
        platform::askHelper(vmProbeVariable, request(library, args), timeoutMilliseconds);
    return answer ? decodeText(answer->data(), answer->size(), TextEncoding::utf8) : std::wstring();
}

std::wstring cannotCreateJavaVmProbed(const std::wstring& library, const JavaVMInitArgs& args) {
    // A console launcher's failure line stands right below the VM's own words.
    if (platform::isConsoleLauncher() || !showErrorDetail()) return cannotCreateJavaVm(std::wstring());
    const std::wstring reason = probeVmFailure(library, args);
    return cannotCreateJavaVm(reason.empty() ? std::wstring(vmReasonUnknown) : reason);
}

std::optional<int> answerVmProbe() {
    const std::optional<std::string> asked = platform::helperRequest(vmProbeVariable);
    if (!asked) return std::nullopt;
    std::wstring library;
    std::vector<std::string> strings;
    if (!readRequest(*asked, library, strings)) {
        platform::answerHelper(std::string());
        return 1;
    }
    try {
        // Never released: a VM that starts this time lives on until the process ends.
        const platform::JVMLibrary& jvm = keptForProcess<platform::JVMLibrary>(library);
        // The hooks first: the VM takes them before it reads, and may refuse, any other.
        std::vector<JavaVMOption> options = VmCreationWatch::hookOptions();
        for (std::string& option : strings) options.push_back(JavaVMOption{option.data(), nullptr});
        JavaVMInitArgs args{JNI_VERSION_1_2, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        const VmCreationWatch watch(answerAndEnd);
        const bool created = jvm.createJavaVM()(&vm, reinterpret_cast<void**>(&env), &args) == JNI_OK;
        // A VM that starts this time is left to end with the process: main is never sought.
        platform::answerHelper(created ? std::string() : encodeUtf8(watch.printed()));
        return created ? 0 : 1;
    } catch (...) {
        platform::answerHelper(std::string());
        return 1;
    }
}

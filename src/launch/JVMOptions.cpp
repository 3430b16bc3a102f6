#include "launch/JVMOptions.h"

#include "platform/platform.h"

void JVMOptions::assign(const std::vector<std::wstring>& options) {
    m_options.clear();
    m_strings.clear();
    m_strings.reserve(options.size());
    for (const std::wstring& option : options) m_strings.push_back(platform::toNarrow(option));
    // Filled only now: the strings no longer move, so their pointers stay valid.
    m_options.reserve(m_strings.size());
    for (std::string& text : m_strings) m_options.push_back(JavaVMOption{text.data(), nullptr});
}

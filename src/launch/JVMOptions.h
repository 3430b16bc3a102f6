#pragma once
#include <jni.h>

#include <string>
#include <vector>

// The VM options as the invocation interface wants them: narrow strings and the
// JavaVMOption array that points into them. Both live as long as this object.
class JVMOptions {
public:
    JVMOptions() = default;
    virtual ~JVMOptions() = default;
    JVMOptions(const JVMOptions&) = delete;
    JVMOptions& operator=(const JVMOptions&) = delete;

    // Replaces the held options by the narrow form of each text, in order.
    void assign(const std::vector<std::wstring>& options);

    // Adds an option made elsewhere (an invocation hook) after the held ones, or before
    // them; its string must outlive this object.
    void append(const JavaVMOption& option) { m_options.push_back(option); }
    void prepend(const JavaVMOption& option) { m_options.insert(m_options.begin(), option); }

    jint count() const { return static_cast<jint>(m_options.size()); }
    JavaVMOption* data() { return m_options.empty() ? nullptr : m_options.data(); }

private:
    std::vector<std::string> m_strings;
    std::vector<JavaVMOption> m_options;
};

// Linked into the Windows launcher alone, which is copied beside every application: small
// stand-ins for parts of the C++ run-time whose own versions cost far more than they do
// here. The launcher's code catches no standard exception by its type (its guards catch
// all), so what a standard helper throws only has to be an exception.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <typeinfo>

namespace {

// The run-time's versions of the helpers below build std::logic_error and its kin, whose
// copy-on-write message strings bring in a second string implementation (about 45 KB).
class LibraryFault : public std::exception {
public:
    explicit LibraryFault(const char* what) : m_what(what) {}
    const char* what() const noexcept override { return m_what; }

private:
    const char* m_what;  // the run-time's own texts live as long as the program
};

}  // namespace

// The run-time's default terminate handler: its own version says the same with the
// type's name demangled, and its demangler is 46 KB; the mangled name says it too.
void __gnu_cxx::__verbose_terminate_handler() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    std::fputs(type ? "terminate called after throwing an instance of " : "terminate called without an active exception",
               stderr);
    if (type) std::fputs(type->name(), stderr);
    std::fputs("\n", stderr);
    std::abort();
}

namespace std {
void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_logic_error(const char* what) { throw LibraryFault(what); }
void __throw_domain_error(const char* what) { throw LibraryFault(what); }
void __throw_invalid_argument(const char* what) { throw LibraryFault(what); }
void __throw_length_error(const char* what) { throw LibraryFault(what); }
void __throw_out_of_range(const char* what) { throw LibraryFault(what); }
void __throw_out_of_range_fmt(const char* format, ...) { throw LibraryFault(format); }
void __throw_runtime_error(const char* what) { throw LibraryFault(what); }
void __throw_range_error(const char* what) { throw LibraryFault(what); }
void __throw_overflow_error(const char* what) { throw LibraryFault(what); }
void __throw_underflow_error(const char* what) { throw LibraryFault(what); }
void __throw_system_error(int) { throw LibraryFault("system error"); }
}  // namespace std

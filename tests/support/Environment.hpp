// Setting the process environment that the native module reads (SDL's driver choices), on both
// platforms: Windows has no setenv, and its C runtime, which the module shares, keeps its own copy.
#pragma once

#include <cstdlib>
#include <string>

namespace testsupport {

// Sets `name`; an existing value stays unless `overwrite`.
inline void setEnv(const char* name, const std::string& value, bool overwrite = true) {
#ifdef _WIN32
    if (!overwrite && std::getenv(name)) return;
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), overwrite ? 1 : 0);
#endif
}

inline void unsetEnv(const char* name) {
#ifdef _WIN32
    _putenv_s(name, ""); // an empty value removes the variable there
#else
    unsetenv(name);
#endif
}

} // namespace testsupport

// lime.system.NativeLibrary: opens the native module by name and installs its entry points as the
// program's native table (lime::system::native()). Runs once at start-up, before any application
// code. The module stays loaded until the process ends: native callbacks may still be on the
// stack when the process exits. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace lime::system {

class NativeLibrary {
public:
    // Opens the module `name` ("lime"), checks that it is of this build (its exported
    // lime_api_version), resolves every entry point and installs the table. Throws runtime::Error
    // "Could not load module <name>@<entry point>" on failure: the first entry point when no file
    // opens or the first that opens is of another build, which standard error then explains
    // (the system loader's reason for each file, or the versions); else the first one missing.
    // A second call after a success does nothing.
    static void load(const std::string& name = "lime");

    // The files tried, in order: the program's own folder first, then the system's library
    // search (bare file names). Never the working folder.
    static std::vector<std::string> candidates(const std::string& name, const std::string& programDir);

    // The module's own text for its last failure (lime_get_error), "" when it has none.
    static std::string lastError();

    // The error text for a library that failed at `entryPoint`.
    static std::string failureText(const std::string& name, const std::string& entryPoint);
};

} // namespace lime::system

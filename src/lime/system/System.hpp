// lime.system.System: the application entry-point table, the process exit, the command-line
// window options and the program's own paths. Main thread only.
#pragma once

#include "runtime/Dynamic.hpp"
#include "runtime/Object.hpp"
#include "runtime/StringKeyMap.hpp"

#include <string>

namespace lime::system {

class System {
public:
    // Records fn under name in __applicationEntryPoint.
    static void __registerEntryPoint(const std::string& name, const runtime::FunctionPtr& fn);
    // Entry points by name, made on first use.
    static runtime::StringKeyMap<runtime::FunctionPtr>& __applicationEntryPoint();

    // Dispatches onExit with the code on the current application; unless a listener cancels,
    // flushes the standard streams and ends the process with the code at once.
    static void exit(int code);

    // Command-line window options are not applied yet: leaves the attributes unchanged.
    static void __parseArguments(const runtime::ObjectPtr& windowAttributes);

    // The running program file, absolute; "" when the platform cannot tell.
    static std::string executablePath();
    // Everything before the last separator ('/' or '\\'; "/" for a file in the root); "" when none.
    static std::string directoryOf(const std::string& path);
    // An absolute path unchanged ("/x", "\\x", "C:\\x", "C:/x"); a relative one joined to the
    // current working folder.
    static std::string toAbsolutePath(const std::string& path);
};

} // namespace lime::system

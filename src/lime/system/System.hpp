// lime.system.System: the application entry-point table, the process exit, the command-line
// window options and the program's own paths. Paths and arguments are UTF-8 on every platform.
// Main thread only.
#pragma once

#include "runtime/Dynamic.hpp"
#include "runtime/Object.hpp"
#include "runtime/StringKeyMap.hpp"

#include <string>
#include <vector>

namespace lime::system {

class System {
public:
    // Records fn under name in applicationEntryPoint.
    static void registerEntryPoint(const std::string& name, const runtime::FunctionPtr& fn);
    // Entry points by name, made on first use.
    static runtime::StringKeyMap<runtime::FunctionPtr>& applicationEntryPoint();

    // Dispatches onExit with the code on the current application; unless a listener cancels,
    // flushes the standard streams and ends the process with the code at once.
    static void exit(int code);

    // The program's arguments, without its own path. On Windows the process's command line is
    // read afresh and split (runtime::splitCommandLine); elsewhere the platform's ready vector,
    // kept by setArgumentVector, stands in for the split.
    static std::vector<std::string> programArguments();
    // Keeps argv[1] to argv[argc - 1]; called once by the process entry where there is an argv.
    static void setArgumentVector(int argc, const char* const* argv);

    // Applies programArguments(): every "--window-" option to the window attributes or their
    // context attributes, every other name=value argument as a window parameter. Never reports.
    static void parseArguments(const runtime::ObjectPtr& windowAttributes);
    // The same with the given arguments.
    static void parseArguments(const runtime::ObjectPtr& windowAttributes,
                               const std::vector<std::string>& arguments);

    // Milliseconds on the native module's clock: the one clock of the timers, the frames and the
    // time spent inactive (a test's fake module makes it virtual). Only the differences mean anything.
    static double getTimer();

    // The running program file, absolute; "" when the platform cannot tell.
    static std::string executablePath();
    // Everything before the last separator ('/' or '\\'; "/" for a file in the root); "" when none.
    static std::string directoryOf(const std::string& path);
    // An absolute path unchanged ("/x", "\\x", "C:\\x", "C:/x"); a relative one joined to the
    // current working folder.
    static std::string toAbsolutePath(const std::string& path);
};

} // namespace lime::system

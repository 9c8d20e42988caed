/*
 * Formats the media layer's messages with a bracketed class tag. It throws errors and prints
 * warnings and verbose lines, keeping the verbosity level in the layer's shared state.
 */
#include "lime/utils/Log.hpp"

#include "lime/LayerState.hpp"
#include "runtime/Error.hpp"

#include <cstdio>

namespace lime::utils {

int Log::level() { return LayerState::instance().logLevel; }

void Log::setLevel(int level) { LayerState::instance().logLevel = level; }

namespace {
std::string tagged(std::string_view className, std::string_view kind, std::string_view message) {
    std::string line;
    // The 3 covers "[" and "] "; the kind text is counted through kind.size().
    line.reserve(className.size() + kind.size() + message.size() + 3);
    line.append("[").append(className).append("] ").append(kind).append(message);
    return line;
}
} // namespace

int Log::levelFor(const std::vector<std::string>& arguments) {
    // One matching argument anywhere turns verbose lines on; the other arguments are ignored.
    for (const std::string& argument : arguments)
        if (argument == "-v" || argument == "-verbose") return kVerboseLevel;
    return kDefaultLevel;
}

std::string Log::errorText(std::string_view className, std::string_view message) {
    return tagged(className, "ERROR: ", message);
}

void Log::error(std::string_view className, std::string_view message) {
    throw runtime::Error(runtime::Dynamic(errorText(className, message)));
}

void Log::warn(std::string_view className, std::string_view message) {
    printLine(tagged(className, "WARNING: ", message));
}

void Log::verbose(std::string_view className, std::string_view message) {
    // At the default level 3 nothing prints here; levels 5 and above print.
    if (level() >= kVerboseLevel) printLine(tagged(className, "", message));
}

void Log::printLine(const std::string& line) {
    // One write per line, so lines from the game's own traces never interleave inside it.
    std::string out = line + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Flushed at once so each line shows even when standard output is buffered.
    std::fflush(stdout);
}

} // namespace lime::utils

/*
 * Splits a raw command line in two passes: skipProgramPath finds where the arguments begin, then
 * splitCommandLine skips white space and # comments and hands each token to readArgument, which
 * consumes it and leaves the shared index at its end.
 */
#include "runtime/CommandLine.hpp"

namespace runtime {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The index right after the program's path.
size_t skipProgramPath(std::string_view line) {
    size_t at = 0;
    if (line.empty() || line[0] != '"') {
        while (at < line.size() && !isSpace(line[at])) ++at;
        return at;
    }
    for (at = 1; at < line.size(); ++at) {
        if (line[at] != '"') continue;
        // Inside a quoted path, "" stands for one quote character and does not end the path.
        if (at + 1 < line.size() && line[at + 1] == '"') {
            ++at; // a doubled quote is part of the path
            continue;
        }
        return at + 1;
    }
    // With no closing quote, the path runs to the end of the line.
    return at;
}

// Reads one argument from `at`, which moves to the character that ended it.
std::string readArgument(std::string_view line, size_t& at) {
    std::string argument;
    bool quoted = false;
    while (at < line.size()) {
        const char c = line[at];
        if (c == '\\') {
            const size_t first = at;
            while (at < line.size() && line[at] == '\\') ++at;
            const size_t run = at - first;
            if (at < line.size() && line[at] == '"') {
                // Example: three backslashes then a quote give one backslash and a literal quote;
                // two backslashes then a quote give one backslash and toggle quoting.
                argument.append(run / 2, '\\');
                if (run % 2 == 1)
                    argument += '"';
                else
                    quoted = !quoted;
                ++at;
            } else {
                argument.append(run, '\\');
            }
        } else if (c == '"') {
            quoted = !quoted;
            ++at;
        } else if (!quoted && isSpace(c)) {
            break;
        } else {
            argument += c;
            ++at;
        }
    }
    return argument;
}

} // namespace

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    size_t at = skipProgramPath(line);
    for (;;) {
        while (at < line.size() && isSpace(line[at])) ++at;
        if (at >= line.size()) break;
        // A # starts a comment only at the start of a token; a # inside an argument is kept.
        if (line[at] == '#') {
            while (at < line.size() && line[at] != '\n') ++at;
            continue;
        }
        arguments.push_back(readArgument(line, at));
    }
    return arguments;
}

} // namespace runtime

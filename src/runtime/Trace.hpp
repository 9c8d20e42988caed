// traceMessage: the program's diagnostic line on standard output,
// "<file>:<line>: <text>" followed by a line feed. Class and method names are not printed.
#pragma once

#include "runtime/Dynamic.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace runtime {

struct SourcePosition {
    std::string fileName;
    int lineNumber = 0;
    std::string className;
    std::string methodName;
};

// The line as it is written, without the line feed. Further values follow, each after a comma.
std::string traceLine(const Dynamic& value, const SourcePosition& pos, const std::vector<Dynamic>& more = {});

// Writes the line to `out` (standard output unless a test passes its own stream) in one write.
void traceMessage(const Dynamic& value, const SourcePosition& pos, const std::vector<Dynamic>& more = {},
                  std::FILE* out = stdout);

} // namespace runtime

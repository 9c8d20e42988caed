/*
 * Builds a diagnostic line as "file:line: text", with each extra value added after a comma.
 * traceMessage then writes that line plus a line feed in one call and flushes the stream.
 */
#include "runtime/Trace.hpp"

namespace runtime {

std::string traceLine(const Dynamic& value, const SourcePosition& pos, const std::vector<Dynamic>& more) {
    std::string line = pos.fileName + ":" + std::to_string(pos.lineNumber) + ": " + value.toText();
    for (const Dynamic& v : more) line += "," + v.toText();
    return line;
}

void traceMessage(const Dynamic& value, const SourcePosition& pos, const std::vector<Dynamic>& more,
                  std::FILE* out) {
    std::string line = traceLine(value, pos, more) + "\n";
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

} // namespace runtime

// The split of a one-string command line (as Windows hands it over) into the program's
// arguments. The program's own path comes first and is left out; every other argument, an
// empty one included, is kept in order. Bytes pass unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// Rules: white space is space, tab, line feed and carriage return. The path runs to the first
// white space, or, when the line starts with a double quote, to the next double quote that is
// not doubled (reading goes on right after it). A token starting with "#" skips to the next line
// feed. In an argument a double quote toggles quoting and is dropped; n backslashes before a
// double quote give n/2 backslashes and, for odd n, a literal quote; other backslashes stay;
// white space outside quotes ends the argument; the line's end ends it in either state.
std::vector<std::string> splitCommandLine(std::string_view line);

} // namespace runtime

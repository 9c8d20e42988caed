// Splitting a one-string command line: the program path, white space, "#" comments, quotes and
// the backslash runs before a quote.
#include "runtime/CommandLine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using runtime::splitCommandLine;
using Args = std::vector<std::string>;

TEST(SplitCommandLine, CasesFromThePathToTheLastArgument) {
    const struct Case {
        std::string line;
        Args arguments;
    } cases[] = {
        // the program's path
        {"", {}},
        {"quillfen.exe", {}},
        {"quillfen.exe   ", {}},
        {"quillfen.exe a b", {"a", "b"}},
        {"\"C:\\Program Files\\q.exe\" -v", {"-v"}},
        {"\"C:\\a b\\q.exe\"-v x", {"-v", "x"}}, // reading goes on right after the quote
        {"\"C:\\a\"\"b\\q.exe\" x", {"x"}},      // a doubled quote stays in the path
        {"\"C:\\never closed -v", {}},           // the path runs to the end
        {"q.exe\"x\" y", {"y"}},                 // unquoted path: to the first white space
        {" -v", {"-v"}},                         // an empty path before the blank
        // white space: space, tab, line feed, carriage return; other controls are ordinary
        {"q a\tb\nc\rd", {"a", "b", "c", "d"}},
        {"q a\vb\fc", {"a\vb\fc"}},
        {"q \t\r\n ", {}},
        // "#" tokens
        {"q a #b c", {"a"}},
        {"q a#b c", {"a#b", "c"}},
        {"q \"#a\" b", {"#a", "b"}},
        {"q #one\ntwo three", {"two", "three"}},
        {"q #", {}},
        // quotes
        {"q \"a b\" c", {"a b", "c"}},
        {"q a\"b c\"d e", {"ab cd", "e"}},
        {"q \"\"", {""}},
        {"q \"\" \"\"", {"", ""}},
        {"q a\"\"b", {"ab"}},
        {"q \"a\"\"b\"", {"ab"}}, // an empty pair inside quotes copies nothing
        {"q \"unterminated arg", {"unterminated arg"}},
        {"q 'single quotes' pass", {"'single", "quotes'", "pass"}},
        // backslashes
        {"q a\\b", {"a\\b"}},
        {"q a\\\\b", {"a\\\\b"}},
        {"q a\\", {"a\\"}},
        {"q \\\"a", {"\"a"}},               // odd: a literal quote
        {"q \\\\\"a b\"", {"\\a b"}},       // even: one backslash, the quote toggles
        {"q \\\\\\\"a", {"\\\"a"}},         // three: one backslash and a quote
        {"q \\\\\\\\\"a b\"", {"\\\\a b"}}, // four: two, and the quote toggles
        {"q \"a \\\" b\"", {"a \" b"}},     // a literal quote inside quotes
        {"q --window-background=\\\"0xFF\\\"", {"--window-background=\"0xFF\""}},
        // bytes pass unchanged
        {"q \xE3\x81\x82 \xFF", {"\xE3\x81\x82", "\xFF"}},
        {std::string("q a\0b c", 7), {std::string("a\0b", 3), "c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.arguments) << c.line;
}

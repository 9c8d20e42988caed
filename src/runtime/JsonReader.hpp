// JsonReader: the JSON reader of the asset manifest. Reads one value from the start of the text
// (leading blanks allowed) and ignores whatever follows it. Objects become AnonObject (fields in
// text order, a repeated key replaces the earlier value), arrays Array, strings byte strings with
// escapes decoded to UTF-8, numbers Int when the value is integral and fits in 32 bits, Float
// otherwise. Errors are thrown as plain texts (runtime::Error over a String), positions in bytes
// from 0:
//   "Invalid char " + byte code + " at position " + p   (the text ending early: code 0, p = length)
//   "Invalid number at position " + start + ": " + run  (run: the bytes of - + . e E and digits from
//                                                          start; invalid by JSON's number grammar,
//                                                          so "-", "01", "1.", "1e", "1e+", "1-2")
//   "Unclosed string"                     (also a text ending inside an escape)
//   "Invalid escape sequence \" + c + " at position " + p   (p: position of c; also \u without
//                                                            four hexadecimal digits, c = "u")
//   "Nesting too deep at position " + p   (the bracket that would open more than kMaxDepth)
// A value is read when it starts with - or a digit, so "+1" and ".5" fail as "Invalid char".
// Numbers: "1.0" and "1e2" are integral and give Int; "-0" gives Int 0; "1e400" gives infinity.
// Raw control bytes (below 32) inside strings are refused as "Invalid char"; other bytes pass
// unchanged (no UTF-8 check). A lone UTF-16 surrogate in a \u escape decodes to U+FFFD.
#pragma once

#include "runtime/Dynamic.hpp"

#include <cstddef>
#include <string_view>

namespace runtime {

class JsonReader {
public:
    // Deeper than any manifest; keeps the recursive reader well inside the stack.
    static constexpr size_t kMaxDepth = 512;

    explicit JsonReader(std::string_view text) : text_(text) {}
    // Reads the first value of the text. Throws on malformed input.
    Dynamic read();

private:
    Dynamic readValue(size_t depth);
    Dynamic readObject(size_t depth);
    Dynamic readArray(size_t depth);
    Dynamic readNumber();
    std::string readString();
    void readEscape(std::string& out);
    void readUnicodeEscape(std::string& out);
    int hex4(size_t at) const;
    void readLiteral(std::string_view word);
    void skipBlanks();
    int peek() const;
    [[noreturn]] void invalidChar(size_t at) const;

    std::string_view text_;
    size_t pos_ = 0;
};

// Shorthand for JsonReader(text).read().
Dynamic parseJson(std::string_view text);

} // namespace runtime

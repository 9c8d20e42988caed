// ASCII digit tests for the readers and the text helpers, independent of the C locale.
#pragma once

namespace runtime {

// c is a byte (char or unsigned) or a reader's look-ahead, where -1 stands for the end.
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }

// 0 to 15 for a hexadecimal digit of either case, -1 for anything else.
constexpr int hexDigitValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace runtime

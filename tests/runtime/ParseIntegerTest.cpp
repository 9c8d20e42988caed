// parseInteger: decimal with clamping, "0x" hexadecimal as a 32-bit pattern, and no number.
#include "runtime/Text.hpp"

#include <gtest/gtest.h>

#include <optional>

using runtime::parseInteger;

// Decimal values clamp to the int32 range. A space before 0x, or a sign before it, sends the text
// down the decimal path, which stops at the x. After 0x, white space, one sign and one more 0x
// prefix may appear, and hex with more than 32 significant bits gives -1.
TEST(ParseInteger, ValueTexts) {
    // An empty optional marks texts with no number at all, unlike 0x with no digits, which yields
    // 0.
    const std::optional<int32_t> none;
    const struct Case {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        // decimal
        {"0", 0},
        {"640", 640},
        {"+7", 7},
        {"-12", -12},
        {"  \t42", 42},
        {"\n\v\f\r9", 9},
        {"12pt", 12},
        {"010", 10},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-0x10", 0},
        {" 0x10", 0},
        {"1 2", 1},
        {"", none},
        {"abc", none},
        {"-", none},
        {"+", none},
        {" ", none},
        {"#FF0000", none},
        {"null", none},
        {"- 1", none},
        // hexadecimal
        {"0x10", 16},
        {"0X1f", 31},
        {"0x280", 640},
        {"0xFFFFFFFF", -1},
        {"0x80000000", INT32_MIN},
        {"0x7FFFFFFF", 2147483647},
        {"0x00000000FF", 255},
        {"0x100000000", -1},
        {"0xFFFFFFFFFFFFFFFFF", -1},
        {"0x", 0},
        {"0xg", 0},
        {"0x-", 0},
        {"0x12g4", 0x12},
        {"0x  +20", 32},
        {"0x-1", -1},
        {"0x-10", -16},
        {"0x0x10", 16},
        {"0x-0X10", -16},
        {"0x+-1", 0},
        {"0x0x0x1", 0},
        {"0x-100000000", -1},
    };
    // The text is printed in quotes so that leading or trailing white space shows in a failure.
    for (const Case& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << '"' << c.text << '"';
}

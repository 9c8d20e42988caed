/*
 * Parses decimal numbers with std::from_chars, which ignores the C locale; when from_chars reports
 * a value out of range, magnitude re-scans the consumed text to pick infinity or zero.
 */
#include "runtime/DecimalFloat.hpp"

#include "runtime/Digits.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace runtime {
namespace {

// Decimal exponent of the first significant digit of an unsigned number text that from_chars
// found out of range: positive means it overflowed, otherwise it underflowed.
long long magnitude(std::string_view number) {
    size_t i = 0, intDigits = 0, zerosAfterPoint = 0;
    while (i < number.size() && number[i] == '0') ++i;
    while (i < number.size() && isDigit(number[i])) ++i, ++intDigits;
    if (i < number.size() && number[i] == '.') {
        ++i;
        if (intDigits == 0)
            while (i < number.size() && number[i] == '0') ++i, ++zerosAfterPoint;
        while (i < number.size() && isDigit(number[i])) ++i;
    }
    long long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
        for (; i < number.size() && isDigit(number[i]) && exponent < 1000000000; ++i)
            exponent = exponent * 10 + (number[i] - '0');
        if (negative) exponent = -exponent;
    }
    // Example: "123e5" has three integer digits, so lead is 2 and the result 7; "0.001e-400" has
    // two zeros after the point, so lead is -3 and the result -403.
    long long lead = intDigits > 0 ? (long long)intDigits - 1 : -(long long)zerosAfterPoint - 1;
    return lead + exponent;
}

} // namespace

double parseDecimalFloat(std::string_view text, size_t* used) {
    if (used) *used = 0;
    size_t start = 0;
    bool negative = false;
    // from_chars takes no leading plus, so either sign is read here and applied at the end.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) negative = text[start++] == '-';
    std::string_view rest = text.substr(start);
    // Requiring a digit, or a point followed by a digit, keeps from_chars from accepting inf or
    // nan words.
    bool forms =
        !rest.empty() && (isDigit(rest[0]) || (rest.size() > 1 && rest[0] == '.' && isDigit(rest[1])));
    if (!forms) return std::numeric_limits<double>::quiet_NaN();
    double value = 0;
    auto [end, ec] =
        std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    size_t length = size_t(end - rest.data());
    // from_chars leaves value untouched when out of range, so the decimal exponent of the leading
    // digit picks infinity or zero.
    if (ec == std::errc::result_out_of_range) value = magnitude(rest.substr(0, length)) > 0 ? HUGE_VAL : 0.0;
    if (used) *used = start + length;
    return negative ? -value : value;
}

} // namespace runtime

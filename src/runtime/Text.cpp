/*
 * Parses integers and splits and trims byte texts. parseInteger looks for "0x" only at the very
 * start, before any white space, and hands the rest to parseHexadecimal; everything else goes to
 * parseDecimalInteger. Both readers share skipWhitespace and readSign, where white space means
 * bytes 9 to 13 and 32, and both stop at the first non-digit.
 */
#include "runtime/Text.hpp"

#include "runtime/Digits.hpp"

#include <algorithm>
#include <limits>

namespace runtime {

namespace {
bool isTrimByte(char c) { return (c >= 9 && c <= 13) || c == 32; }

bool startsWithHexPrefix(std::string_view text, size_t at) {
    return text.size() >= at + 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X');
}

size_t skipWhitespace(std::string_view text, size_t at) {
    while (at < text.size() && isTrimByte(text[at])) ++at;
    return at;
}

// The sign at `at`, if any: true for "-"; `at` moves past it.
bool readSign(std::string_view text, size_t& at) {
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
    // A "+" is consumed too but returns false, just as when there is no sign.
    return text[at++] == '-';
}

// What follows a leading "0x": the 32-bit pattern, as the C library's strtoul reads it with 32-bit longs.
int32_t parseHexadecimal(std::string_view text) {
    size_t at = skipWhitespace(text, 0);
    const bool negative = readSign(text, at);
    if (startsWithHexPrefix(text, at)) at += 2;
    uint64_t value = 0;
    bool overflow = false;
    for (int digit; at < text.size() && (digit = hexDigitValue(text[at])) >= 0; ++at) {
        value = value * 16 + static_cast<uint64_t>(digit);
        // Clamping at the 32-bit maximum keeps value * 16 from ever overflowing 64 bits, while
        // overflow records that the limit was passed.
        if (value > std::numeric_limits<uint32_t>::max()) {
            overflow = true;
            value = std::numeric_limits<uint32_t>::max();
        }
    }
    // After the "0x" of "0x-1A", the rest "-1A" reads 26 and becomes 2^32 - 26, that is -26;
    // "0xFFFFFFFF" and "0x123456789" both give -1.
    const uint32_t pattern =
        overflow ? std::numeric_limits<uint32_t>::max()
                 : (negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value));
    return static_cast<int32_t>(pattern);
}

} // namespace

std::optional<int32_t> parseDecimalInteger(std::string_view text) {
    size_t at = skipWhitespace(text, 0);
    const bool negative = readSign(text, at);
    if (at >= text.size() || !isDigit(text[at])) return std::nullopt;
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        magnitude = std::min(limit, magnitude * 10 + (text[at] - '0'));
    const int64_t value = negative ? -magnitude : std::min(magnitude, limit - 1);
    return static_cast<int32_t>(value);
}

std::string trimWhitespace(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && isTrimByte(text[b])) ++b;
    while (e > b && isTrimByte(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

NullableString trimWhitespace(const NullableString& text) {
    if (!text) return std::nullopt;
    return trimWhitespace(std::string_view(*text));
}

std::vector<std::string> splitText(std::string_view text, std::string_view sep) {
    std::vector<std::string> out;
    if (sep.empty()) {
        for (char c : text) out.emplace_back(1, c);
        // Even empty text yields one empty piece.
        if (out.empty()) out.emplace_back();
        return out;
    }
    size_t from = 0;
    for (;;) {
        size_t at = text.find(sep, from);
        if (at == std::string_view::npos) break;
        out.emplace_back(text.substr(from, at - from));
        // The search resumes past the whole separator, so occurrences never overlap: "aaa" split
        // by "aa" gives "" and "a".
        from = at + sep.size();
    }
    // The last piece is always added, so a trailing separator gives a trailing empty piece: "a,"
    // gives "a" and "".
    out.emplace_back(text.substr(from));
    return out;
}

std::vector<std::string> splitText(const NullableString& text, std::string_view sep) {
    return text ? splitText(std::string_view(*text), sep) : std::vector<std::string>{""};
}

std::optional<int32_t> parseInteger(std::string_view text) {
    if (startsWithHexPrefix(text, 0)) return parseHexadecimal(text.substr(2));
    return parseDecimalInteger(text);
}

} // namespace runtime

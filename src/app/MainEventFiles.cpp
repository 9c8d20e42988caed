// The cutting of the event files: the pool into entries, an entry into its story and choices, a
// choice line into label and value, end.dat into its endings. Every separator is one ASCII byte,
// so the files are cut byte by byte; nothing is converted, a BOM and CRs stay where they are.
#include "app/Main.hpp"

#include <cstdint>
#include <limits>

namespace {
constexpr uint64_t kAllBits = 0xFFFFFFFFu;

bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
int hexDigit(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
bool hasHexPrefix(const std::string& s, size_t at) {
    return at + 1 < s.size() && s[at] == '0' && (s[at + 1] == 'x' || s[at + 1] == 'X');
}

// After "0x": blanks, a sign, one more "0x" when a digit follows it, then hexadecimal digits,
// limited to all 32 bits set; a "-" negates modulo 2^32.
int32_t readHex(const std::string& s, size_t at) {
    while (at < s.size() && isBlank(s[at]))
        ++at;
    bool negative = false;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) negative = s[at++] == '-';
    if (hasHexPrefix(s, at) && at + 2 < s.size() && hexDigit(s[at + 2]) >= 0) at += 2;
    uint64_t value = 0;
    bool overflow = false;
    for (; at < s.size() && hexDigit(s[at]) >= 0; ++at) {
        value = value * 16 + static_cast<uint64_t>(hexDigit(s[at]));
        if (value > kAllBits) overflow = true, value = kAllBits;
    }
    if (overflow) return -1;
    const auto bits = static_cast<uint32_t>(negative ? (0 - value) & kAllBits : value);
    return static_cast<int32_t>(bits);
}

// An optional sign and decimal digits, clamped to 32 bits; no digit gives 0.
int32_t readDecimal(const std::string& s) {
    size_t at = 0;
    bool negative = false;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) negative = s[at++] == '-';
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    for (; at < s.size() && isDigit(s[at]); ++at)
        magnitude = std::min(kLimit, magnitude * 10 + (s[at] - '0'));
    const int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<int32_t>(value);
}
} // namespace

int32_t Main::readChoiceValue(const std::string& valueText) {
    return hasHexPrefix(valueText, 0) ? readHex(valueText, 2) : readDecimal(valueText);
}

Main::Texts Main::cutPool(const runtime::NullableString& poolText) {
    Texts entries;
    for (std::string& entry : runtime::splitText(poolText, ":"))
        entries.emplace_back(std::move(entry));
    return entries;
}

Main::Choice Main::cutChoice(const runtime::NullableString& line) {
    const std::vector<std::string> pieces = runtime::splitText(line, "/");
    Choice choice;
    choice.label = pieces[0];
    if (pieces.size() > 1)
        choice.value = readChoiceValue(runtime::trimWhitespace(std::string_view(pieces[1])));
    return choice;
}

Main::EventEntry Main::cutEntry(const runtime::NullableString& entry) {
    const std::vector<std::string> lines = runtime::splitText(runtime::trimWhitespace(entry), "\n");
    const size_t count = lines.size();
    const size_t firstChoice = count >= 3 ? count - 3 : count - 1;
    EventEntry cut;
    if (count >= 3) {
        for (size_t i = 0; i < firstChoice; ++i)
            cut.story += (i ? "\n" : "") + lines[i];
    } else if (count == 2) {
        cut.story = lines[0];
    }
    for (size_t c = 0; c < cut.choices.size(); ++c) {
        const size_t at = firstChoice + c;
        cut.choices[c] = cutChoice(at < count ? runtime::NullableString(lines[at]) : std::nullopt);
    }
    return cut;
}

runtime::NullableString Main::cutEnding(const runtime::NullableString& endText, int k) {
    std::vector<std::string> parts = runtime::splitText(endText, ":");
    if (k < 0 || static_cast<size_t>(k) >= parts.size()) return std::nullopt;
    return std::move(parts[static_cast<size_t>(k)]);
}

/*
 * Counts and slices UTF-8 text by code points, sizing each sequence from its lead byte alone, and
 * decodes single code points for drawing. The counting and slicing functions step the same way and
 * throw "Invalid UTF8" when a sequence runs past the end of the text. The decoder never throws; it
 * gives U+FFFD and a byte count instead. The NullableString overloads treat null as an empty text.
 */
#include "runtime/Utf8.hpp"

#include "runtime/Error.hpp"

#include <algorithm>

namespace runtime {

namespace {
constexpr const char* invalidUtf8 = "Invalid UTF8";

// Byte offset just past `steps` sequences from `from`; fails when a sequence runs past the end.
size_t stepOver(std::string_view text, size_t from, int32_t steps) {
    // Stops at the end of the text. Asking for more sequences than exist returns text.size()
    // instead of failing, which is why a position past the end gives "".
    for (; steps > 0 && from < text.size(); --steps) {
        from += static_cast<size_t>(utf8SequenceLength(static_cast<unsigned char>(text[from])));
        if (from > text.size()) throwError(invalidUtf8);
    }
    return from;
}
} // namespace

int utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // Continuation bytes 0x80–0xBF also land here and count as two-byte leads, so a stray
    // continuation byte swallows the byte after it when counting.
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

int32_t utf8Length(std::string_view text) {
    int32_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) {
        at += static_cast<size_t>(utf8SequenceLength(static_cast<unsigned char>(text[at])));
        if (at > text.size()) throwError(invalidUtf8);
    }
    return count;
}

int32_t utf8Length(const NullableString& text) { return text ? utf8Length(std::string_view(*text)) : 0; }

std::string utf8Substring(std::string_view text, int32_t position, int32_t count) {
    if (count <= 0 || text.empty()) return {};
    // Example: "aéb" (bytes 61 C3 A9 62), position 1, count 1. begin steps over "a" to 1, end
    // steps over the two-byte "é" to 3, and the result is "é".
    const size_t begin = stepOver(text, 0, std::max(position, 0));
    if (begin >= text.size()) return {};
    const size_t end = stepOver(text, begin, count);
    return std::string(text.substr(begin, end - begin));
}

std::string utf8Substring(const NullableString& text, int32_t position, int32_t count) {
    return text ? utf8Substring(std::string_view(*text), position, count) : std::string();
}

Utf8Decoded utf8DecodeAt(std::string_view text, size_t at) {
    constexpr char32_t replacement = U'\uFFFD';
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto length = static_cast<size_t>(utf8SequenceLength(lead));
    if (length == 1) return {lead, 1, false};
    // The two-byte check above also catches 0x80–0xC1, so this range test is what tells
    // continuation bytes and overlong leads apart from real leads.
    if (lead < 0xC2 || lead > 0xF4) return {replacement, 1, false}; // a continuation byte or no lead
    static constexpr unsigned char leadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t cp = lead & leadBits[length];
    // Clamps to the bytes that remain, so a sequence cut off by the end is checked only as far as
    // it goes and is then reported as truncated.
    const size_t available = std::min(length, text.size() - at);
    for (size_t i = 1; i < available; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {replacement, 1, false};
        cp = (cp << 6) | (next & 0x3F);
    }
    if (available < length) return {replacement, available, true};
    // A lead of 0xF4 passes the range test yet can overshoot the Unicode range. For example, F4 90
    // 80 80 gives 0x100000 | 0x10000 = 0x110000, which becomes U+FFFD.
    return {cp > 0x10FFFF ? replacement : cp, length, false};
}

} // namespace runtime

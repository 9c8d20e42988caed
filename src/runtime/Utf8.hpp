// Code-point counting and slicing of UTF-8 texts, as the text player measures and cuts its lines.
// A sequence's length comes from its first byte alone (1 below 0x80, 2 up to 0xDF, 3 up to 0xEF,
// 4 above); the bytes that follow are not checked. A sequence that runs past the end of the text
// fails with the error "Invalid UTF8".
#pragma once

#include "runtime/Text.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

// Bytes of the sequence that the byte starts, by the rule above.
int utf8SequenceLength(unsigned char lead);

// Code points of the text; null and "" give 0.
int32_t utf8Length(std::string_view text);
int32_t utf8Length(const NullableString& text);

// At most `count` code points from code point `position` on. A position at or past the end, a
// count of 0 or less, and null give "". A negative position counts as 0.
std::string utf8Substring(std::string_view text, int32_t position, int32_t count);
std::string utf8Substring(const NullableString& text, int32_t position, int32_t count);

// One code point for drawing, decoded leniently: a bad lead or continuation byte gives U+FFFD
// for that one byte; a sequence cut short by the end of the text gives U+FFFD for the rest and
// `truncated`. `at` must lie inside the text.
struct Utf8Decoded {
    char32_t codePoint;
    size_t length; // bytes consumed, at least 1
    bool truncated;
};
Utf8Decoded utf8DecodeAt(std::string_view text, size_t at);

} // namespace runtime

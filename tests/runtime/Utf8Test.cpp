// Code-point length and slicing by lead bytes, and the "Invalid UTF8" failure.
#include "runtime/Utf8.hpp"
#include "runtime/Error.hpp"

#include <gtest/gtest.h>

using namespace runtime;

namespace {
// Returns an empty string when nothing throws, so a call that should fail but does not gives a
// visible mismatch.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.text();
    }
    return "";
}
} // namespace

// The lead byte alone sets how many bytes each code point takes: "\xE3" stands for three, so
// "\xE3ab" is one code point, and "\xFF" followed by three letters counts as one as well.
TEST(Utf8Length, CountsSequencesByTheirLeadByte) {
    struct Case {
        const char* text;
        int32_t length;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"\r", 1},
        {"\xE3\x81\x82\xE3\x81\x84", 2}, // two kana
        {"a\xC3\xA9z", 3},               // é
        {"\xF0\x9F\x98\x80!", 2},        // a 4-byte emoji
        {"\x80\x80", 1},                 // a stray continuation byte announces 2
        {"\xE3"
         "ab",
         1}, // followers are not checked
        {"\xFF"
         "abc",
         1},
    };
    // The string_view stops at the first NUL, which none of these rows hold.
    for (const Case& c : cases) EXPECT_EQ(utf8Length(std::string_view(c.text)), c.length) << c.text;
    // A null string counts as empty.
    EXPECT_EQ(utf8Length(NullableString()), 0);
}

// Each text ends inside a sequence whose lead byte announces more bytes than remain; a lone "\x80"
// announces two.
TEST(Utf8Length, SequenceRunningPastTheEndFails) {
    for (const char* text : {"\xE3\x81", "ab\xC3", "\xF0\x9F\x98", "\x80"})
        EXPECT_EQ(errorOf([&] { utf8Length(std::string_view(text)); }), "Invalid UTF8") << text;
}

// Positions and counts are in code points: a position at or past the end gives an empty string, a
// negative position acts as 0, and a count past the end takes the rest.
TEST(Utf8Substring, TakesCodePointsFromAPosition) {
    const std::string kana = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86"; // three kana
    struct Case {
        std::string text;
        int32_t position, count;
        std::string expected;
    } cases[] = {
        {kana, 0, 1, "\xE3\x81\x82"},
        {kana, 1, 2, "\xE3\x81\x84\xE3\x81\x86"},
        {kana, 2, 5, "\xE3\x81\x86"},
        {kana, 3, 1, ""},
        {kana, 9, 1, ""},
        {kana, 0, 0, ""},
        {kana, -2, 1, "\xE3\x81\x82"},
        {"", 0, 1, ""},
        {"ab\r", 2, 1, "\r"},
        {"a\xE3\x81", 0, 1, "a"}, // the cut-short sequence is never stepped over
    };
    // Printing the position and count tells the rows apart, since several share the same text.
    for (const Case& c : cases)
        EXPECT_EQ(utf8Substring(std::string_view(c.text), c.position, c.count), c.expected)
            << c.position << "," << c.count;
    // A null string gives an empty result for any range.
    EXPECT_EQ(utf8Substring(NullableString(), 0, 3), "");
}

TEST(Utf8Substring, StepRunningPastTheEndFails) {
    // Starting at position 1 has to read the cut-short sequence itself, so it fails.
    EXPECT_EQ(errorOf([] { utf8Substring(std::string_view("a\xE3\x81"), 1, 1); }), "Invalid UTF8");
    // Reaching position 2 means stepping over the cut-short sequence.
    EXPECT_EQ(errorOf([] { utf8Substring(std::string_view("a\xE3\x81"), 2, 1); }), "Invalid UTF8");
    // Taking a second code point from the start runs past the end.
    EXPECT_EQ(errorOf([] { utf8Substring(std::string_view("a\xE3\x81"), 0, 2); }), "Invalid UTF8");
}

// Unlike length and substring, decoding for drawing never throws: a bad sequence gives U+FFFD with
// a length to skip, and truncated is set only when the text ends mid-sequence.
TEST(Utf8Decode, LenientForDrawing) {
    struct Case {
        std::string text;
        char32_t codePoint;
        size_t length;
        bool truncated;
    } cases[] = {
        {"A", U'A', 1, false},
        {"\xE3\x81\x82", U'\u3042', 3, false},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4, false},
        {"\xE3"
         "ab",
         U'\uFFFD', 1, false}, // bad follower: one byte replaced, then resync
        {"\x80"
         "a",
         U'\uFFFD', 1, false},
        {"\xE3\x81", U'\uFFFD', 2, true},  // cut short by the end
        {"\xC0\x80", U'\uFFFD', 1, false}, // overlong lead
    };
    for (const Case& c : cases) {
        // Each row decodes only the code point at offset 0.
        Utf8Decoded d = utf8DecodeAt(c.text, 0);
        EXPECT_EQ(d.codePoint, c.codePoint) << c.text;
        EXPECT_EQ(d.length, c.length) << c.text;
        EXPECT_EQ(d.truncated, c.truncated) << c.text;
    }
}

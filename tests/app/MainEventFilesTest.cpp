// The cutting of the event files: pool into entries, entry into story and choices, choice lines
// into labels and values, end.dat into endings; and the reading of choice values.
#include "app/Main.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Choice = Main::Choice;
using Entry = Main::EventEntry;

struct ValueCase {
    const char* text;
    int32_t value;
};

const ValueCase kValues[] = {
    {"5", 5},
    {"-3", -3},
    {"+7", 7},
    {"0x14", 20},
    {"0X10", 16},
    {"0xFFFFFFFF", -1},
    {"0x7fffffff", INT32_MAX},
    {"0x80000000", INT32_MIN},
    {"0x", 0},
    {"0xg", 0},
    {"0x1FFFFFFFF", -1}, // too large for 32 bits: all bits set
    {"0x-1", -1},        // a sign after the prefix negates modulo 2^32
    {"0x 1F", 31},       // blanks after the prefix
    {"0x+0x10", 16},     // and one more prefix
    {"0x-0x10", -16},
    {"0x0x", 0},
    {"12pt", 12},
    {"010", 10}, // no octal
    {"99999999999", INT32_MAX},
    {"-99999999999", INT32_MIN},
    {"2147483647", INT32_MAX},
    {"-2147483648", INT32_MIN},
    {"2147483648", INT32_MAX},
    {"-0x10", 0}, // a sign first makes it decimal: "-0"
    {"", 0},
    {"abc", 0},
    {"-", 0},
    {"+", 0},
    {"\xE3\x80\x80"
     "5",
     0}, // an ideographic space is no blank
};

TEST(ChoiceValue, ReadsDecimalAndHexadecimalWithTheirLimits) {
    for (const ValueCase& c : kValues)
        EXPECT_EQ(Main::readChoiceValue(c.text), c.value) << '"' << c.text << '"';
}

struct ChoiceCase {
    runtime::NullableString line;
    Choice choice;
};

TEST(ChoiceLine, LabelBeforeTheFirstSlashValueUpToTheNext) {
    const ChoiceCase cases[] = {
        {"A/5", {"A", 5}},
        {"label", {"label", 0}},
        {"a/b/c", {"a", 0}},
        {"a/ 7 /x", {"a", 7}},
        {" a /\t7\r", {" a ", 7}},   // the label is not trimmed, the value is
        {"label\r", {"label\r", 0}}, // a line without "/" keeps its CR in the label
        {"/9", {"", 9}},
        {"A/", {"A", 0}},
        {"A/99999999999", {"A", INT32_MAX}},
        {"A/0xFFFFFFFF", {"A", -1}},
        {"\xEF\xBC\x8F"
         "5",
         {"\xEF\xBC\x8F"
          "5",
          0}}, // a full-width solidus is text
        {"", {"", 0}},
        {std::nullopt, {"", 0}},
    };
    for (const ChoiceCase& c : cases) EXPECT_EQ(Main::cutChoice(c.line), c.choice) << c.line.value_or("null");
}

struct EntryCase {
    runtime::NullableString entry;
    Entry cut;
};

TEST(EventEntry, LastThreeLinesAreTheChoicesTheRestTheStory) {
    const Choice none{"", 0};
    const EntryCase cases[] = {
        {"Once upon a time\nA/5\nB/-3\nC/0x14", {"Once upon a time", {{{"A", 5}, {"B", -3}, {"C", 20}}}}},
        {"\n\n  s1\ns2\n\nA/1\nB/2\nC/3\n\n", {"s1\ns2\n", {{{"A", 1}, {"B", 2}, {"C", 3}}}}},
        {"A/1\nB/2\nC/3", {"", {{{"A", 1}, {"B", 2}, {"C", 3}}}}},
        {"story\nA/4", {"story", {{{"A", 4}, none, none}}}},
        {"A/4", {"", {{{"A", 4}, none, none}}}},
        {"", {"", {{none, none, none}}}},
        {" \r\n\t", {"", {{none, none, none}}}},
        {std::nullopt, {"", {{none, none, none}}}},
        // CR LF: story lines keep their CR, the values lose theirs; the last line's CR is trimmed.
        {"s1\r\ns2\r\nA/1\r\nB\r\nC/3\r\n", {"s1\r\ns2\r", {{{"A", 1}, {"B\r", 0}, {"C", 3}}}}},
        {"\xEF\xBB\xBFstory\nA/1\nB/2\nC/3", {"\xEF\xBB\xBFstory", {{{"A", 1}, {"B", 2}, {"C", 3}}}}},
    };
    for (const EntryCase& c : cases) {
        const Entry got = Main::cutEntry(c.entry);
        EXPECT_EQ(got.story, c.cut.story) << c.entry.value_or("null");
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(got.choices[k], c.cut.choices[k]) << c.entry.value_or("null") << " #" << k;
    }
}

TEST(EventPool, EveryColonCutsAnEntryEmptyOnesIncluded) {
    using Texts = Main::Texts;
    const std::pair<runtime::NullableString, Texts> cases[] = {
        {"a:b", {"a", "b"}},
        {"a::b", {"a", "", "b"}},
        {"a:b:\n", {"a", "b", "\n"}},
        {"a:", {"a", ""}},
        {"", {""}},
        {std::nullopt, {""}},
        {"x\xEF\xBC\x9Ay", {"x\xEF\xBC\x9Ay"}}, // a full-width colon is text
        {" a : b ", {" a ", " b "}},            // the pool is not trimmed as a whole
    };
    for (const auto& [pool, entries] : cases)
        EXPECT_EQ(Main::cutPool(pool), entries) << pool.value_or("null");
}

TEST(Endings, PartsOfEndDatByIndexMissingOnesNull) {
    EXPECT_EQ(Main::cutEnding("low\n:\nmid:high:extra", 0), "low\n");
    EXPECT_EQ(Main::cutEnding("low\n:\nmid:high:extra", 1), "\nmid");
    EXPECT_EQ(Main::cutEnding("low\n:\nmid:high:extra", 2), "high");
    EXPECT_EQ(Main::cutEnding("low:mid", 2), std::nullopt);
    EXPECT_EQ(Main::cutEnding("", 0), "");
    EXPECT_EQ(Main::cutEnding("", 1), std::nullopt);
    EXPECT_EQ(Main::cutEnding(std::nullopt, 0), "");
}

TEST(ArrayDelete, ANewArrayWithoutElementI) {
    using Texts = Main::Texts;
    const Texts a{"a", "b", "c"};
    EXPECT_EQ(Main::ArrayDelete(a, 0), (Texts{"b", "c"}));
    EXPECT_EQ(Main::ArrayDelete(a, 1), (Texts{"a", "c"}));
    EXPECT_EQ(Main::ArrayDelete(a, 2), (Texts{"a", "b"}));
    EXPECT_EQ(Main::ArrayDelete(Texts{}, 0), Texts{});
    EXPECT_EQ(Main::ArrayDelete(Texts{"x"}, 0), Texts{});
    EXPECT_EQ(a, (Texts{"a", "b", "c"}));
}

} // namespace

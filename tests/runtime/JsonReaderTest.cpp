// The manifest's JSON reader: values, positions of every error text, what follows the value.
#include "runtime/JsonReader.hpp"
#include "runtime/Error.hpp"
#include "runtime/ValueDescription.hpp"

#include <gtest/gtest.h>

using namespace runtime;
using testsupport::describeValue;

namespace {

// Returns the description of the parsed value, or "!" and the error text. The thrown value must
// also be a string; this is checked with a non-fatal expectation so the case still reports its
// text.
std::string outcome(std::string_view text) {
    try {
        return describeValue(parseJson(text));
    } catch (const Error& e) {
        EXPECT_TRUE(e.value().isString());
        return "!" + e.text();
    }
}

} // namespace

// Whole numbers that fit in 32 bits stay integers, as do 1.0 and 1e2. Larger numbers and fractions
// come back as floats, shown with an f: prefix. Error positions are byte offsets, and the end of
// the text reads as char 0, as when tru fails at position 3.
TEST(JsonReader, Texts) {
    struct Case {
        std::string text;
        std::string expect; // description, or "!" + error text
    } cases[] = {
        {"null", "null"},
        {" \t\r\ntrue", "true"},
        {"false", "false"},
        {"0", "0"},
        {"-12", "-12"},
        {"2147483647", "2147483647"},
        {"2147483648", "f:2147483648"},
        {"-2147483648", "-2147483648"},
        {"-2147483649", "f:-2147483649"},
        {"1.5", "f:1.5"},
        {"1.0", "1"},
        {"1e2", "100"},
        {"-0", "0"},
        {"2.5E-3", "f:0.0025"},
        {"1e400", "f:Infinity"},
        {"123456789012345678901234567890", "f:1.23456789012346e+29"},
        {"\"\"", "\"\""},
        {"\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"", "\"a\\x22b\\x5Cc/d\\x08\\x0C\\x0A\\x0D\\x09\""},
        {"\"\\u0041\\u00e9\\u20AC\"", "\"A\\xC3\\xA9\\xE2\\x82\\xAC\""},
        {"\"\\ud83d\\ude00\"", "\"\\xF0\\x9F\\x98\\x80\""},
        {"\"\\ud83dx\"", "\"\\xEF\\xBF\\xBDx\""},
        {"\"\\ude00\"", "\"\\xEF\\xBF\\xBD\""},
        {"\"\\ud83d\\u0041\"", "\"\\xEF\\xBF\\xBDA\""},
        {"\"\xff\xfe\"", "\"\\xFF\\xFE\""},
        {"[]", "[]"},
        {"[ 1 , [null] ,\"x\" ]", "[1,[null],\"x\"]"},
        {"{}", "{}"},
        {"{ \"b\" : 1, \"a\" : {\"c\": []}, \"b\": 2 }", "{b:2,a:{c:[]}}"},
        {"{\"assets\":\"aoy2:idR0gh\",\"rootPath\":null}", "{assets:\"aoy2:idR0gh\",rootPath:null}"},
        {"{} trailing {", "{}"},
        {"1 2", "1"},
        {"", "!Invalid char 0 at position 0"},
        {"   ", "!Invalid char 0 at position 3"},
        {"x", "!Invalid char 120 at position 0"},
        {"tru", "!Invalid char 0 at position 3"},
        {"nul!", "!Invalid char 33 at position 3"},
        {"[1,]", "!Invalid char 93 at position 3"},
        {"[1 2]", "!Invalid char 50 at position 3"},
        {"[", "!Invalid char 0 at position 1"},
        {"{\"a\" 1}", "!Invalid char 49 at position 5"},
        {"{\"a\":1,}", "!Invalid char 125 at position 7"},
        {"{a:1}", "!Invalid char 97 at position 1"},
        {"{\"a\":1", "!Invalid char 0 at position 6"},
        {"\xc3\xa9", "!Invalid char 195 at position 0"},
        {"+1", "!Invalid char 43 at position 0"},
        {".5", "!Invalid char 46 at position 0"},
        {"-", "!Invalid number at position 0: -"},
        {"[01]", "!Invalid number at position 1: 01"},
        {"1.", "!Invalid number at position 0: 1."},
        {"1.e5", "!Invalid number at position 0: 1.e5"},
        {"[1e]", "!Invalid number at position 1: 1e"},
        {"1e+", "!Invalid number at position 0: 1e+"},
        {"-a", "!Invalid number at position 0: -"},
        {"1-2", "!Invalid number at position 0: 1-2"},
        {"\"abc", "!Unclosed string"},
        {"\"abc\\", "!Unclosed string"},
        {"\"\\u12", "!Unclosed string"},
        {"\"a\nb\"", "!Invalid char 10 at position 2"},
        {"\"\\x\"", "!Invalid escape sequence \\x at position 2"},
        {"[\"ab\\'\"]", "!Invalid escape sequence \\' at position 5"},
        {"\"\\u12G4\"", "!Invalid escape sequence \\u at position 2"},
        {std::string(10000, '['), "!Nesting too deep at position 512"},
    };
    // Only the first 40 bytes of each text go into the failure message, which keeps the 10000-byte
    // nesting case readable.
    for (const Case& c : cases) EXPECT_EQ(outcome(c.text), c.expect) << c.text.substr(0, 40);
}

// Exactly 512 nested arrays are accepted: the loop descends through element 0 until it meets a
// non-array, counting 512 levels.
TEST(JsonReader, DeepButAllowedNesting) {
    std::string text = std::string(512, '[') + std::string(512, ']');
    Dynamic v = parseJson(text);
    int depth = 0;
    for (; v.isArray(); v = v.asArray()->at(0)) ++depth;
    EXPECT_EQ(depth, 512);
    // Wrapping in an object adds one level, so the 512th bracket becomes the 513th level and is
    // rejected. It sits after the 5-byte prefix and 511 brackets, at position 516, just as the
    // 513th bracket of the 10000-bracket case sits at 512.
    EXPECT_EQ(outcome("{\"a\":" + text + "}"), "!Nesting too deep at position 516"); // one level too many
}

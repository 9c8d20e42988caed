// The value serialization writer: the forms it emits, the string table, and round trips through
// the reader.
#include "runtime/SerializedValueWriter.hpp"
#include "runtime/Error.hpp"
#include "runtime/SerializedValueReader.hpp"
#include "runtime/ValueDescription.hpp"
#include "runtime/ValueList.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace runtime;
using testsupport::describeValue;
using testsupport::kWorkedExample;

namespace {

// Builds an AnonObject by setting the fields in the order given, and the written bytes follow that
// order, so the worked example's entries must list their fields exactly as here.
Dynamic entry(std::initializer_list<std::pair<const char*, Dynamic>> fields) {
    auto o = AnonObject::make();
    for (const auto& [name, value] : fields) o->setFieldByName(name, value);
    return Dynamic(o);
}

Dynamic list(std::vector<Dynamic> items) { return Dynamic(Array::make(std::move(items))); }

// Returns the thrown Error's text, or "(no error)" when the write succeeds, so a value that
// wrongly writes shows up as a readable mismatch rather than a missing exception.
std::string writeError(const Dynamic& v) {
    try {
        writeSerializedValue(v);
    } catch (const Error& e) {
        return e.text();
    }
    return "(no error)";
}

} // namespace

// The first entry's strings are reused by the second, so this one value checks the string table
// and the references into it as well as each form.
TEST(SerializedValueWriter, WorkedExampleByteForByte) {
    Dynamic assets = list({
        entry({{"id", "assets/opn.dat"},
               {"path", "assets/opn.dat"},
               {"type", "TEXT"},
               {"size", 1523},
               {"preload", true}}),
        entry({{"id", "assets/font/Hannari.otf"},
               {"path", "assets/font/Hannari.otf"},
               {"type", "FONT"},
               {"className", "__ASSET__assets_font_hannari_otf"},
               {"size", 58710},
               {"preload", true}}),
    });
    // The asset list must match the shared constant byte for byte.
    EXPECT_EQ(writeSerializedValue(assets), kWorkedExample);
    EXPECT_EQ(kWorkedExample.size(), 182u);
    // Reading the example and writing it again gives the same bytes, so the reader keeps field
    // order and the writer rebuilds the same string table.
    EXPECT_EQ(writeSerializedValue(readSerializedValue(kWorkedExample)), kWorkedExample);
}

// Each row pairs a value with its exact text: nulls inside an array collapse into runs, so two
// nulls become "u2", and strings already written, including field names, are written again as R
// and their table index.
TEST(SerializedValueWriter, Forms) {
    struct Case {
        Dynamic value;
        std::string text;
    } cases[] = {
        {Dynamic(), "n"},
        {Dynamic(true), "t"},
        {Dynamic(false), "f"},
        {Dynamic(0), "z"},
        {Dynamic(-5), "i-5"},
        {Dynamic(INT32_MIN), "i-2147483648"},
        {Dynamic(std::nan("")), "k"},
        {Dynamic(-HUGE_VAL), "m"},
        {Dynamic(HUGE_VAL), "p"},
        {Dynamic(1.5), "d1.5"},
        {Dynamic(2.0), "d2"},
        {Dynamic(0.1 + 0.2), "d0.3"},
        {Dynamic(1e20), "d1e+20"},
        {Dynamic(-1.25e-7), "d-1.25e-07"},
        {Dynamic(123456789.123456789), "d123456789.123457"},
        {Dynamic(""), "y0:"},
        {Dynamic("a b+c/d"), "y13:a%20b%2Bc%2Fd"},
        {Dynamic("Az09!'()*-._~"), "y15:Az09!'()*-._%7E"},
        {Dynamic("\xC3\xA9\n"), "y9:%C3%A9%0A"},
        {list({}), "ah"},
        {list({Dynamic()}), "anh"},
        {list({Dynamic(), Dynamic(), Dynamic(1), Dynamic(), Dynamic(), Dynamic()}), "au2i1u3h"},
        {list({"x", "y", "x", entry({{"x", "y"}})}), "ay1:xy1:yR0oR0R1gh"},
        {entry({}), "og"},
    };
    // The description names the failing value, since two rows can print alike.
    for (const Case& c : cases) EXPECT_EQ(writeSerializedValue(c.value), c.text) << describeValue(c.value);
}

// Values the writer must carry without loss: -0.0, a string whose length of 9 keeps its embedded
// NUL and high byte, empty and escaped field names, and nested containers.
TEST(SerializedValueWriter, RoundTrips) {
    Dynamic values[] = {
        Dynamic(-2147483647),
        Dynamic(3.141592653589),
        Dynamic(-0.0),
        Dynamic(std::string("\0\x01\xff%+ \"\\", 9)),
        list({Dynamic(), Dynamic(), list({Dynamic(), entry({{"", Dynamic()}, {"%", list({})}})}),
              Dynamic(1e300)}),
        entry({{"b", 1}, {"a", 2}, {"c", entry({{"a", "b"}, {"b", "a"}})}}),
    };
    for (const Dynamic& v : values) {
        std::string text = writeSerializedValue(v);
        // Comparing typed descriptions tells an Int from a Float and keeps the field order, which
        // plain value equality might not.
        EXPECT_EQ(describeValue(readSerializedValue(text)), describeValue(v)) << text;
        // Writing what was read must reproduce the first text.
        EXPECT_EQ(writeSerializedValue(readSerializedValue(text)), text);
    }
}

// Each case must throw an Error with that exact text rather than emit partial output.
TEST(SerializedValueWriter, RefusesWhatItCannotWrite) {
    auto self = Array::make();
    self->items.push_back(Dynamic(self)); // a strong cycle: broken by hand below
    auto deep = Array::make();
    // Wraps the array a thousand times, deep enough that the writer gives up with the depth error.
    for (int i = 0; i < 1000; ++i) deep = Array::make({Dynamic(deep)});
    EXPECT_EQ(writeError(Dynamic(self)), "Cannot write a self-containing value");
    // A value made by the reader that contains itself is refused with the same error as one built
    // by hand.
    EXPECT_EQ(writeError(readSerializedValue("aoy1:ar0gh")), "Cannot write a self-containing value");
    EXPECT_EQ(writeError(Dynamic(std::make_shared<ValueList>())), "Cannot write value of class List");
    EXPECT_EQ(writeError(Dynamic::function([](const std::vector<Dynamic>&) { return Dynamic(); })),
              "Cannot write a function");
    EXPECT_EQ(writeError(Dynamic(deep)), "Nesting too deep");
    // Clearing the items lets the self-referencing array be released when the test ends.
    self->items.clear();
}

// The value serialization reader: every form, its error texts, shared and self-containing trees,
// and the safety bounds on hostile texts.
#include "runtime/SerializedValueReader.hpp"
#include "runtime/ByteBuffer.hpp"
#include "runtime/ClassValue.hpp"
#include "runtime/DateValue.hpp"
#include "runtime/EnumValue.hpp"
#include "runtime/Error.hpp"
#include "runtime/IntKeyMap.hpp"
#include "runtime/ObjectKeyMap.hpp"
#include "runtime/StringValueMap.hpp"
#include "runtime/ValueDescription.hpp"
#include "runtime/ValueList.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>

using namespace runtime;
using testsupport::describeValue;
using testsupport::kWorkedExample;

namespace {

// The description of the value read, or "!" and the thrown text.
std::string outcome(SerializedValueReader& reader) {
    // Describes the value read, or on an Error returns "!" and its text. The error value is
    // expected to be a string, and its text is streamed so a failing case shows it.
    try {
        return describeValue(reader.unserialize());
    } catch (const Error& e) {
        EXPECT_TRUE(e.value().isString()) << e.text();
        return "!" + e.text();
    }
}

// Reads the text with a fresh reader, so no state carries over between cases.
std::string readText(const std::string& text) {
    SerializedValueReader reader(text);
    return outcome(reader);
}

// `levels` arrays (references firstRef on), each holding the next one twice; the innermost
// holds `leaf`. Written out in full its text form would hold 2^levels leaves.
std::string sharedChain(int levels, int firstRef, const std::string& leaf) {
    // Opens all levels first, puts the leaf in the innermost, then closes each array after a
    // reference to the one inside it. For example, levels 3, firstRef 1 and leaf z give
    // aaazhr3hr2h, where array 2 holds array 3 twice and array 1 holds array 2 twice.
    std::string text = std::string(size_t(levels), 'a') + leaf + "h";
    // References count from firstRef for the outermost array, so the caller must pass the number
    // the outermost array will get in the full text.
    for (int k = levels - 1; k >= 1; --k) text += "r" + std::to_string(firstRef + k) + "h";
    return text;
}

// The text form of sharedChain: each array written once, its second meeting as [...].
std::string sharedChainText(int levels, const std::string& leafText) {
    // For 3 levels and leaf 0 this gives [[[0],[...]],[...]].
    std::string text = "[" + leafText + "]";
    for (int k = 1; k < levels; ++k) text = "[" + text + ",[...]]";
    return text;
}

} // namespace

TEST(SerializedValueReader, EdgeCases) {
    struct Case {
        std::optional<std::string> text;
        std::string expect; // description, or "!" + error text
        // A value of -1 means the field is not checked. The counts are the reader's string and
        // reference counts after reading.
        long position = -1; // read position after a successful reading
        long strings = -1;
        long references = -1;
    };
    // Some notable cases: nxyz stops at position 1 without touching the rest, and an empty string
    // still takes a string slot. An object with an array as its key takes two references, and
    // i2147483648 wraps to the int32 minimum.
    const Case cases[] = {
        {.text = "", .expect = "!Invalid char  at position 0"},
        {.text = std::nullopt, .expect = "!Invalid char  at position 0"},
        {.text = "h", .expect = "!Invalid char h at position 0"},
        {.text = " n", .expect = "!Invalid char   at position 0"},
        {.text = "nxyz", .expect = "null", .position = 1},
        {.text = "i", .expect = "0"},
        {.text = "i-", .expect = "0", .position = 2},
        {.text = "i--5", .expect = "0", .position = 2},
        {.text = "z", .expect = "0"},
        {.text = "i2147483648", .expect = "-2147483648"},
        {.text = "d", .expect = "f:NaN"},
        {.text = "d1e", .expect = "f:1"},
        {.text = "d1,5", .expect = "f:1", .position = 4},
        {.text = "d+5", .expect = "f:5"},
        {.text = "d-1.5e3", .expect = "f:-1500"},
        {.text = "y0:", .expect = "\"\"", .strings = 1},
        {.text = "y3:a+b", .expect = "\"a b\""},
        {.text = "y5:%41%4", .expect = "\"A%4\""},
        {.text = "y6:%zz%4A", .expect = "\"\\x00J\""},
        {.text = "y3:ab", .expect = "!Invalid string length"},
        {.text = "y2ab", .expect = "!Invalid string length"},
        {.text = "y-1:", .expect = "!Invalid string length"},
        {.text = "R0", .expect = "!Invalid string reference"},
        {.text = "r0", .expect = "!Invalid reference"},
        {.text = "au3h", .expect = "[null,null,null]"},
        {.text = "anu2i1h", .expect = "[null,null,null,1]"},
        {.text = "ah", .expect = "[]"},
        {.text = "au0h", .expect = "!Invalid null run length"},
        {.text = "a", .expect = "!Invalid char  at position 1"},
        {.text = "o", .expect = "!Invalid object"},
        {.text = "oy1:a", .expect = "!Invalid char  at position 5"},
        {.text = "ong", .expect = "!Invalid object key"},
        {.text = "oi5tg", .expect = "{5:true}"},
        {.text = "oahtg", .expect = "{[]:true}", .references = 2},
        {.text = "oy1:azy1:ai7g", .expect = "{a:7}"},
        {.text = "ar0h", .expect = "[~^]", .references = 1},
        {.text = "aoy1:xzgr1h", .expect = "[{x:0},{x:0}]", .references = 2},
        {.text = kWorkedExample,
         .expect = "[{id:\"assets/opn.dat\",path:\"assets/opn.dat\",type:\"TEXT\",size:1523,preload:true},"
                   "{id:\"assets/font/Hannari.otf\",path:\"assets/font/Hannari.otf\",type:\"FONT\","
                   "className:\"__ASSET__assets_font_hannari_otf\",size:58710,preload:true}]",
         .position = 182,
         .strings = 11,
         .references = 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? "text: " + *c.text : "missing text");
        // The missing-text overload is called directly. The inner catch compares the text and
        // rethrows, so EXPECT_THROW still sees an Error.
        if (!c.text) {
            EXPECT_THROW(
                try { readSerializedValue(std::optional<std::string>()); } catch (const Error& e) {
                    EXPECT_EQ("!" + e.text(), c.expect);
                    throw;
                },
                Error);
            continue;
        }
        // The reader is kept so that its position and counts can be read after unserialize
        // returns.
        SerializedValueReader reader(*c.text);
        EXPECT_EQ(outcome(reader), c.expect);
        if (c.position >= 0) {
            EXPECT_EQ(long(reader.position()), c.position);
        }
        if (c.strings >= 0) {
            EXPECT_EQ(long(reader.stringCount()), c.strings);
        }
        if (c.references >= 0) {
            EXPECT_EQ(long(reader.referenceCount()), c.references);
        }
    }
}

TEST(SerializedValueReader, ReferencesGiveTheVeryValue) {
    // In ar0h the reference r0 names the array itself, read while the array is still open.
    Dynamic self = readSerializedValue("ar0h");
    ArrayPtr a = self.asArray();
    ASSERT_EQ(a->size(), 1u);
    EXPECT_EQ(a->items[0].asArray(), a);
    EXPECT_TRUE(a->items[0].isWeak()); // a back-edge keeps nothing alive

    // Here the array is reference 0 and the object reference 1, so r1 yields the same object as
    // the first element.
    ArrayPtr shared = readSerializedValue("aoy1:xzgr1h").asArray();
    ASSERT_EQ(shared->size(), 2u);
    EXPECT_EQ(shared->items[0].asObject(), shared->items[1].asObject());
    EXPECT_FALSE(shared->items[1].isWeak()); // a completed value is held strongly
    // A change made through the first element shows through the second, which proves they are one
    // object and not copies.
    shared->items[0].asObject()->setFieldByName("x", Dynamic(5));
    EXPECT_EQ(shared->items[1].asObject()->getFieldByName("x").asInt(), 5);

    // An object can also reach itself, through r0 as the value of its field self.
    Dynamic inObject = readSerializedValue("oy4:selfr0g");
    EXPECT_EQ(inObject.asObject()->getFieldByName("self").asObject(), inObject.asObject());
}

// A container used as an object key becomes the key's text form. The object being read is
// reference 0, so the 30-level chain starts at reference 1. Its key text stays linear because
// repeats show as [...].
TEST(SerializedValueReader, ContainerKeysTakeTheirTextForm) {
    struct Case {
        std::string text;
        std::string key;
    } cases[] = {
        {"oahtg", "[]"},
        {"oai1y1:xhtg", "[1,x]"},
        {"ooy1:xzgtg", "{ x : 0 }"},
        {"oaoy1:xzgr2htg", "[{ x : 0 },{...}]"}, // a shared object
        {"oar1htg", "[[...]]"},                  // an array holding itself
        {"oar0r0htg", "[{},{}]"},                // the object being read, still empty
        {"o" + sharedChain(30, 1, "z") + "tg", sharedChainText(30, "0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        Dynamic read = readSerializedValue(c.text);
        ASSERT_TRUE(read.as<AnonObject>());
        EXPECT_EQ(read.asObject()->listFieldNames(), std::vector<std::string>{c.key});
    }
    // String maps use the same text form for keys, so the empty-array key is stored as [].
    auto map = readSerializedValue("by1:kzahth").as<StringValueMap>();
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->entries.get("[]"));
}

// The thrown value is the 40-level shared tree itself. With no enclosing container its arrays
// start at reference 0. Its text form, with the leaves 0,0, must stay linear rather than doubling
// 40 times.
TEST(SerializedValueReader, AThrownSharedTreeIsTheErrorValue) {
    try {
        readSerializedValue("x" + sharedChain(40, 0, "zz"));
        ADD_FAILURE() << "nothing thrown";
    } catch (const Error& e) {
        EXPECT_TRUE(e.value().isArray());
        EXPECT_EQ(e.text(), sharedChainText(40, "0,0"));
    }
}

// Back-edges are weak, so dropping the root must free every array and object. An empty pointer
// from either accessor also counts as expired.
TEST(SerializedValueReader, DroppedTreesAreFreed) {
    const char* texts[] = {"ar0h", "aoy1:xzgr1h", "aaoy1:pr0y1:qr1y1:rr2gr2hr1r0h", "loy1:lr0gr1h"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Dynamic root = readSerializedValue(text);
        std::weak_ptr<Array> array = root.asArray();
        std::weak_ptr<Object> object = root.asObject();
        root = Dynamic();
        EXPECT_TRUE(array.expired());
        EXPECT_TRUE(object.expired());
    }
}

// Integers wrap modulo 2^32, so 4294967297, which is 2^32 + 1, gives 1. Floats read a leading
// number and ignore the rest, overflow to an infinity and underflow to 0. They give NaN when no
// digit starts the number.
TEST(SerializedValueReader, NumbersOutsideTheUsualRange) {
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"i-2147483648", "-2147483648"},
        {"i4294967297", "1"},
        {"i-1", "-1"},
        {"k", "f:NaN"},
        {"m", "f:-Infinity"},
        {"p", "f:Infinity"},
        {"d1e999", "f:Infinity"},
        {"d-1e999", "f:-Infinity"},
        {"d1e-999", "f:0"},
        {"d.5", "f:0.5"},
        {"d.e5", "f:NaN"},
        {"d1.5e+2x", "f:150"},
        {"d--1", "f:NaN"},
        {"d5.", "f:5"},
    };
    for (const auto& c : cases) EXPECT_EQ(readText(c.text), c.expect) << c.text;
}

// A null C string throws an Error instead of being read.
TEST(SerializedValueReader, MissingTextOverloads) {
    EXPECT_TRUE(readSerializedValue(std::string("n")).isNull());
    EXPECT_EQ(readSerializedValue(std::optional<std::string>("i7")).asInt(), 7);
    EXPECT_EQ(readSerializedValue("y1:x").asString(), "x");
    EXPECT_THROW(readSerializedValue(static_cast<const char*>(nullptr)), Error);
}

// A resolver over a few test classes and enumerations, kept apart from the program's registry.
class OtherForms : public ::testing::Test {
protected:
    // Only x is reachable by name. custom is filled by the class's custom reader, not as a field.
    struct Point final : Object {
        std::string className() const override { return "test.Point"; }
        Dynamic x, custom;
        bool hasFieldByName(std::string_view n) const override { return n == "x"; }
        Dynamic getFieldByName(std::string_view n) const override { return n == "x" ? x : Dynamic(); }
        void setFieldByName(std::string_view n, const Dynamic& v) override {
            if (n == "x") x = v;
        }
    };

    // Three resolvable names: test.Point with a factory and a custom reader, test.Bare with
    // neither, and test.Color, whose constructors have indices 0, 1 and 2.
    OtherForms() {
        point_.name = "test.Point";
        point_.createEmpty = [] { return std::make_shared<Point>(); };
        // The custom reader takes the next value from the same reader, so an r0 inside it names
        // the instance being read.
        point_.readCustom = [](Object& o, SerializedValueReader& r) {
            static_cast<Point&>(o).custom = r.unserialize();
        };
        bare_.name = "test.Bare"; // no way to create it without its constructor
        color_ = {"test.Color", {"Red", "Green", "Rgb"}};
        reader_.setResolver(SerializedValueReader::Resolver{
            [this](std::string_view n) -> const ClassInfo* {
                return n == point_.name ? &point_ : n == bare_.name ? &bare_ : nullptr;
            },
            [this](std::string_view n) -> const EnumInfo* { return n == color_.name ? &color_ : nullptr; }});
    }
    // Keeps the text in a member, builds a fresh reader over it, and sets the test resolver on
    // that reader before reading.
    Dynamic read(const std::string& text) {
        text_ = text;
        reader_ = SerializedValueReader(text_);
        reader_.setResolver(SerializedValueReader::Resolver{
            [this](std::string_view n) -> const ClassInfo* {
                return n == point_.name ? &point_ : n == bare_.name ? &bare_ : nullptr;
            },
            [this](std::string_view n) -> const EnumInfo* { return n == color_.name ? &color_ : nullptr; }});
        return reader_.unserialize();
    }
    std::string outcomeOf(const std::string& text) {
        try {
            return describeValue(read(text));
        } catch (const Error& e) {
            return "!" + e.text();
        }
    }

    ClassInfo point_, bare_;
    EnumInfo color_;
    std::string text_;
    // Starts over an empty text; read replaces it for each case.
    SerializedValueReader reader_{""};
};

// Enum index 3 is out of range for a three-constructor enum. A thrown non-string value, as in xi5,
// reports its text form 5.
TEST_F(OtherForms, ErrorTexts) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"q:1zy", "Invalid IntMap format"},
        {"q:1z", "Invalid IntMap format"},
        {"s4AAAA", "Invalid bytes length"},
        {"s-1:", "Invalid bytes length"},
        {"s5:AAAA", "Invalid bytes length"},
        {"v2024-01-01 10:0", "Invalid date format : 2024-01-01 10:0"},
        {"v2024-", "Invalid date format : 2024-"},
        {"Cy10:test.Pointzz", "Invalid custom data"},
        {"Cy9:test.Bare", "Cannot create class test.Bare"},
        {"cy9:test.Nope", "Class not found test.Nope"},
        {"Cy9:test.Nope", "Class not found test.Nope"},
        {"Ay9:test.Nope", "Class not found test.Nope"},
        {"Aoy1:xzg", "Class not found { x : 0 }"},
        {"Bai1h", "Enum not found [1]"},
        {"cy10:test.Pointy1:x", "Invalid char  at position 19"},
        {"cy10:test.Point", "Invalid object"},
        {"cy10:test.Pointng", "Invalid object key"},
        {"wy10:test.Colory3:Red0", "Invalid enum format"},
        {"wy9:test.Nopey3:Red:0", "Enum not found test.Nope"},
        {"jy9:test.Nope:0:0", "Enum not found test.Nope"},
        {"By9:test.Nope", "Enum not found test.Nope"},
        {"jy10:test.Color:3:0", "Unknown enum index test.Color@3"},
        {"jy10:test.Color:-1:0", "Unknown enum index test.Color@-1"},
        {"jy10:test.Color:1", "Invalid enum format"},
        {"wy10:test.Colory4:Blue:0", "Unknown enum constructor Blue"},
        {"xy4:oops", "oops"},
        {"xi5", "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcomeOf(c.text), std::string("!") + c.error) << c.text;
}

TEST_F(OtherForms, ValuesOfEachForm) {
    // l gives a list whose R0 repeats string 0, which is a.
    auto list = read("ly1:azR0h").as<ValueList>();
    ASSERT_TRUE(list);
    EXPECT_EQ(describeValue(Dynamic(Array::make(list->items))), "[\"a\",0,\"a\"]");

    // b gives a string map, in which the integer key 7 is stored under the text 7.
    auto smap = read("by1:ai1i7R0h").as<StringValueMap>();
    ASSERT_TRUE(smap);
    EXPECT_EQ(smap->entries.get("a")->asInt(), 1);
    EXPECT_EQ(smap->entries.get("7")->asString(), "a");

    // Integer keys may be negative: this map holds 1 and -4.
    auto imap = read("q:1y1:a:-4n:1zh").as<IntKeyMap>();
    ASSERT_TRUE(imap);
    EXPECT_EQ(imap->entries.size(), 2u);
    EXPECT_EQ(imap->entries.at(1).asInt(), 0);
    EXPECT_TRUE(imap->entries.at(-4).isNull());

    // The map is reference 0, the object key 1 and the array key 2. The object gets true, the
    // array gets r0 (the map itself), and the map as a key gets false. r1, the object again, is
    // set to null in its existing first slot, so three entries remain.
    auto omap = read("Moy1:kzgtahr0r0fr1nh").as<ObjectKeyMap>();
    ASSERT_TRUE(omap);
    ASSERT_EQ(omap->entries().size(), 3u); // the object (set twice), the array, the map itself
    EXPECT_TRUE(omap->entries()[0].second.isNull());
    EXPECT_EQ(omap->entries()[1].second.asObject(), omap);
    EXPECT_EQ(omap->get(Dynamic(omap)).asBool(), false);

    // Seven characters of standard base64 without padding give five bytes, and a single character
    // gives none.
    auto bytes = read("s7:AAECAwQ").as<ByteBuffer>();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->bytes, (std::vector<uint8_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(read("s6:%%%%:A").as<ByteBuffer>()->bytes, (std::vector<uint8_t>{0xFB, 0xEF, 0xBE, 0xFC}));
    EXPECT_EQ(read("s1:A").as<ByteBuffer>()->bytes.size(), 0u);
}

TEST_F(OtherForms, Dates) {
    // A plain number is taken as milliseconds as it stands.
    EXPECT_EQ(read("v1234.5").as<DateValue>()->time, 1234.5);
    std::tm tm{};
    tm.tm_year = 2024 - 1900, tm.tm_mon = 1, tm.tm_mday = 29, tm.tm_hour = 13, tm.tm_min = 5, tm.tm_sec = 9;
    // The expected times come from mktime in the current zone, with daylight saving left for it to
    // decide, which matches a text read as local time.
    tm.tm_isdst = -1;
    EXPECT_EQ(read("v2024-02-29 13:05:09").as<DateValue>()->time, double(std::mktime(&tm)) * 1000);
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0, tm.tm_isdst = -1;
    EXPECT_EQ(read("v2024-02-29").as<DateValue>()->time, double(std::mktime(&tm)) * 1000);
    // A date enters the reference table after it has been read.
    auto dates = read("av1000r1h").asArray();
    // The array is reference 0 and the date reference 1, so r1 yields the same date object.
    EXPECT_EQ(dates->items[0].asObject(), dates->items[1].asObject());
}

TEST_F(OtherForms, ClassesAndEnumerations) {
    // The unknown field y is read, but Point's setter ignores it, so only x ends up set.
    auto point = read("cy10:test.Pointy1:xi3y1:yi4g").as<Point>();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x.asInt(), 3);

    auto custom = read("Cy10:test.Pointar0hg").as<Point>();
    ASSERT_TRUE(custom);
    EXPECT_EQ(describeValue(custom->custom), "[~<test.Point>]"); // r0 is the instance itself

    auto rgb = read("wy10:test.Colory3:Rgb:3i1i2i3").as<EnumValue>();
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->constructor(), "Rgb");
    // Rgb is constructor index 2, and it carries three arguments.
    EXPECT_EQ(rgb->index, 2u);
    EXPECT_EQ(describeValue(Dynamic(Array::make(rgb->args))), "[1,2,3]");

    auto green = read("jy10:test.Color:1:0").as<EnumValue>();
    ASSERT_TRUE(green);
    EXPECT_EQ(green->constructor(), "Green");
    // A negative argument count of -2 yields no arguments rather than an error.
    EXPECT_TRUE(read("jy10:test.Color:0:-2").as<EnumValue>()->args.empty());

    // Class and enum values point at the very infos the resolver returned.
    EXPECT_EQ(read("Ay10:test.Point").as<ClassValue>()->classInfo, &point_);
    EXPECT_EQ(read("By10:test.Color").as<ClassValue>()->enumInfo, &color_);
}

TEST_F(OtherForms, ReplacedResolver) {
    // With the resolver replaced by nullopt, even test.Point, which the fixture's own reader
    // resolves, is not found.
    SerializedValueReader reader("Ay10:test.Point");
    reader.setResolver(std::nullopt);
    EXPECT_EQ(outcome(reader), "!Class not found test.Point");
    SerializedValueReader enums("By10:test.Color");
    enums.setResolver(std::nullopt);
    EXPECT_EQ(outcome(enums), "!Enum not found test.Color");
}

TEST(SerializedValueReader, DefaultResolverAsksTheRegistry) {
    // Without a resolver set on it, readSerializedValue looks enumerations up in the class
    // registry, where this one is added first.
    ClassRegistry::instance().add(EnumInfo{"test.registry.Mood", {"Calm", "Warm"}});
    auto mood = readSerializedValue("jy18:test.registry.Mood:1:0").as<EnumValue>();
    ASSERT_TRUE(mood);
    EXPECT_EQ(mood->constructor(), "Warm");
}

// A long string copied by 100 "R" references: past the copy budget at the 68th.
std::string manyStringCopies() {
    // The 10-byte header plus a million bytes puts the first R0 at 1000010. Each R0 takes 2 bytes,
    // so the 68th starts at 1000010 + 2 × 67, the position in the expected error.
    std::string text = "ay1000000:" + std::string(1000000, 'x');
    for (int i = 0; i < 100; ++i) text += "R0";
    return text;
}

// An array of objects, each with two fields whose keys are arrays holding the object before:
// every level's field names hold the earlier level's twice.
std::string doublingKeys(int levels) {
    // The outer array is reference 0 and the first object 1. Each level adds an object and two key
    // arrays, so the object each level refers back to is 1, 2, 5, 8 and so on, stepping by 3.
    std::string text = "aoy1:xzg";
    int previous = 1, next = 2;
    for (int k = 0; k < levels; ++k, next += 3) {
        std::string r = "r" + std::to_string(previous);
        // Each object has two keys: an array holding the previous object, and one holding it
        // followed by 0. Each level's key texts therefore contain the previous object's text
        // twice.
        text += "oa" + r + "hza" + r + "zhzg";
        previous = next;
    }
    return text + "h";
}

// Nesting stops at 512 levels, counting arrays and objects alike. Null runs are capped in total: a
// first run of 1048576 passes, and the second run, at position 9, fails.
TEST(SerializedValueReader, HostileTextsEndInAnError) {
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {std::string(10000, 'a'), "Nesting too deep at position 512"},
        {std::string(10000, 'o'), "Nesting too deep at position 512"},
        {"au2000000000h", "Too many nulls in runs at position 1"},
        {"au1048576u1h", "Too many nulls in runs at position 9"},
        {manyStringCopies(),
         "Too many string bytes in references at position " + std::to_string(1000010 + 2 * 67)},
        {"ai1", "Invalid char  at position 3"},
        {"y4:\xff\xfe", "Invalid string length"},
        {"a\x80h", "Invalid char \x80 at position 1"},
        {std::string("a\0h", 3), std::string("Invalid char \0 at position 1", 28)},
        {"oaho", "Invalid object"},
        {"aj", "Invalid char  at position 2"},
        {"ajy10:test.Color", "Enum not found test.Color"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(readText(c.text), "!" + c.error);
    }
    // Three levels still read. Forty levels would double the key texts forty times, so the reader
    // must stop with the container-text error.
    EXPECT_EQ(readText(doublingKeys(3)).substr(0, 2), "[{") << "a few levels read";
    const std::string doubled = readText(doublingKeys(40));
    // rfind from position 0 returning 0 means the outcome starts with this text; the position
    // after it is not checked.
    EXPECT_EQ(doubled.rfind("!Too many bytes in container texts at position ", 0), 0u)
        << doubled.substr(0, 80);
}

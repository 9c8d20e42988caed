// The dynamic value, objects, registry, text helpers and trace line.
#include "runtime/ByNameArgs.hpp"
#include "runtime/ClassRegistry.hpp"
#include "runtime/Dynamic.hpp"
#include "runtime/Error.hpp"
#include "runtime/Object.hpp"
#include "runtime/Random.hpp"
#include "runtime/StringKeyMap.hpp"
#include "runtime/Text.hpp"
#include "runtime/Trace.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace runtime;

namespace {
// `levels` arrays, each holding the next one twice, around [1]: 2^levels leaves if written out.
Dynamic sharedChain(int levels) {
    // Each pass puts the same previous array in both slots of a new one. The tree stays as many
    // arrays as levels, while its written-out form doubles with every level.
    Dynamic level(Array::make({Dynamic(1)}));
    for (int k = 1; k < levels; ++k) level = Dynamic(Array::make({level, level}));
    return level;
}
std::string sharedChainText(int levels) {
    std::string text = "[1]";
    // Mirrors that shape, since a container met again within one text form is written as [...].
    // The text grows linearly; for example, 3 levels give [[[1],[...]],[...]].
    for (int k = 1; k < levels; ++k) text = "[" + text + ",[...]]";
    return text;
}
Dynamic objectWith(const char* name, Dynamic value) {
    auto o = AnonObject::make();
    o->setFieldByName(name, std::move(value));
    return Dynamic(o);
}
} // namespace

TEST(Dynamic, TextForms) {
    const Dynamic shared(Array::make({Dynamic(2)}));
    const Dynamic sharedObject = objectWith("x", Dynamic(0));
    struct Case {
        Dynamic value;
        std::string text;
    } cases[] = {
        {Dynamic(), "null"},
        {Dynamic(true), "true"},
        {Dynamic(false), "false"},
        {Dynamic(-42), "-42"},
        {Dynamic(1.5), "1.5"},
        {Dynamic(3.0), "3"},
        {Dynamic(0.1 + 0.2), "0.3"},
        {Dynamic("abc"), "abc"},
        {Dynamic(std::nan("")), "NaN"},
        {Dynamic(Array::make({Dynamic(1), Dynamic("x"), Dynamic()})), "[1,x,null]"},
        {Dynamic(Array::make({shared, shared})), "[[2],[...]]"}, // each container written once
        {Dynamic(Array::make({Dynamic(Array::make()), Dynamic(Array::make())})), "[[],[]]"},
        {objectWith("a", Dynamic(Array::make({sharedObject, sharedObject}))), "{ a : [{ x : 0 },{...}] }"},
        {sharedChain(30), sharedChainText(30)},
    };
    // Each value is written twice, and the second text must match the first. Whatever marks
    // containers as already written must not carry over from one call to the next.
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.toText(), c.text);
        EXPECT_EQ(c.value.toText(), c.text) << "a second text form starts afresh";
    }
}

TEST(Dynamic, EqualityAndWeakReferences) {
    // Numbers compare by value across int and float, but never equal a string of the same digits.
    EXPECT_EQ(Dynamic(1), Dynamic(1.0));
    EXPECT_FALSE(Dynamic(1) == Dynamic("1"));
    EXPECT_EQ(Dynamic(), Dynamic(nullptr));
    auto a = Array::make();
    // Arrays compare by identity: the same array equals itself, while two distinct empty arrays
    // differ.
    EXPECT_EQ(Dynamic(a), Dynamic(a));
    EXPECT_FALSE(Dynamic(a) == Dynamic(Array::make()));

    Dynamic weak;
    {
        auto self = Array::make();
        // The array holds a weak reference to itself, so its only owner remains the local shared
        // pointer.
        self->items.push_back(Dynamic::weakRef(self));
        weak = Dynamic::weakRef(self);
        EXPECT_TRUE(weak.isArray());
        EXPECT_EQ(self->items[0].asArray(), self);
        EXPECT_EQ(Dynamic(self).toText(), "[[...]]");
    }
    EXPECT_TRUE(weak.isNull()); // freed: the back-edge kept nothing alive
}

TEST(AnonObject, FieldsKeepTheirOrderAndNullCountsAsPresent) {
    auto o = AnonObject::make();
    // Setting b again replaces its value but keeps its first place. A field set to null still
    // counts as present, so the names list as b, a.
    o->setFieldByName("b", 1);
    o->setFieldByName("a", Dynamic());
    o->setFieldByName("b", 2);
    EXPECT_TRUE(o->hasFieldByName("a"));
    EXPECT_FALSE(o->hasFieldByName("c"));
    EXPECT_EQ(o->getFieldByName("b").asInt(), 2);
    EXPECT_EQ(o->listFieldNames(), (std::vector<std::string>{"b", "a"}));
    // removeField reports true for a field that was there.
    EXPECT_TRUE(o->removeField("b"));
    EXPECT_EQ(o->getFieldByName("a"), Dynamic());
    EXPECT_EQ(o->listFieldNames(), (std::vector<std::string>{"a"}));
}

namespace {
struct Widget : Object {
    int size = 3;
    std::string className() const override { return "test.Widget"; }
    // The member table is built once, on first use, from a lambda, and is shared by every Widget.
    static const Members<Widget>& members() {
        static Members<Widget> m = [] {
            Members<Widget> t;
            t.field(
                "size", [](const Widget& w) { return Dynamic(w.size); },
                [](Widget& w, const Dynamic& v) { w.size = v.asInt(); });
            // grow adds its first argument, or 1 when called with none, and returns the new size.
            t.method("grow", [](Widget& w, const std::vector<Dynamic>& args) {
                w.size += args.empty() ? 1 : args[0].asInt();
                return Dynamic(w.size);
            });
            return t;
        }();
        return m;
    }
    QUILLFEN_BY_NAME_MEMBERS(Widget)
};
} // namespace

namespace {
// Properties reached through a base class's getter and setter, as the display layer's are.
struct Labelled : Object {
    // The label is kept as a std::string and the note as a NullableString, so a null note is
    // distinct from an empty one.
    const std::string& label() const { return label_; }
    void setLabel(std::string_view label) { label_ = label; }
    const NullableString& note() const { return note_; }
    void setNote(NullableString note) { note_ = std::move(note); }
    // A getter with no matching setter, which makes a read-only property.
    double weight() const { return 2.5; }

private:
    std::string label_;
    NullableString note_;
};
struct Tag final : Labelled {
    std::string className() const override { return "test.Tag"; }
    static const Members<Tag>& members() {
        static const Members<Tag> m = [] {
            Members<Tag> t;
            // Tag is given member pointers declared on its base class, so the table must accept
            // getters and setters inherited from a base.
            t.property("label", &Tag::label, &Tag::setLabel);
            t.property("note", &Labelled::note, &Labelled::setNote);
            t.property("weight", &Tag::weight);
            return t;
        }();
        return m;
    }
    QUILLFEN_BY_NAME_MEMBERS(Tag)
};
} // namespace

// A number assigned to the string property is stored as its text form. A null assigned to the
// nullable note clears it. A write to the read-only weight leaves the getter's 2.5.
TEST(Members, PropertiesGoThroughTheGetterAndTheSetter) {
    Tag tag;
    tag.setFieldByName("label", 12);
    EXPECT_EQ(tag.label(), "12"); // any value by its text form
    EXPECT_EQ(tag.getFieldByName("label").asString(), "12");
    EXPECT_TRUE(tag.getFieldByName("note").isNull());
    tag.setFieldByName("note", "n");
    EXPECT_EQ(tag.note(), NullableString("n"));
    tag.setFieldByName("note", Dynamic());
    EXPECT_EQ(tag.note(), std::nullopt);
    tag.setFieldByName("weight", 7); // no setter: ignored
    EXPECT_EQ(tag.getFieldByName("weight").asFloat(), 2.5);
    EXPECT_EQ(tag.listFieldNames(), (std::vector<std::string>{"label", "note", "weight"}));
}

TEST(ClassRegistry, ResolvesInstantiatesAndReachesMembersByName) {
    // Registers the Widget factory under two names: test.Widget names test.Base as its parent, and
    // test.Base has none. This lets the subclass check walk one step up.
    ClassRegistry::instance().add(classInfoOf<Widget>("test.Widget", "test.Base"));
    ClassRegistry::instance().add(classInfoOf<Widget>("test.Base", ""));
    const ClassInfo* cls = resolveClassByName("test.Widget");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(resolveClassByName("test.Missing"), nullptr);
    EXPECT_TRUE(ClassRegistry::instance().isSubclassOf(cls, "test.Base"));
    EXPECT_EQ(instantiateClass(nullptr, {}), nullptr);

    ObjectPtr obj = instantiateClass(cls, {});
    ASSERT_NE(obj, nullptr);
    // The listed names include the method grow after the field size, in the order the table
    // declares them.
    EXPECT_EQ(obj->listFieldNames(), (std::vector<std::string>{"size", "grow"}));
    obj->setFieldByName("size", 10);
    // With size set to 10, grow(5) returns 15 and leaves the field at 15.
    EXPECT_EQ(obj->getFieldByName("grow").call({Dynamic(5)}).asInt(), 15);
    EXPECT_EQ(obj->getFieldByName("size").asInt(), 15);
}

// The thrown int 7 survives as the error's value, and what() gives its text form.
TEST(Error, CarriesAnyValueAndItsText) {
    try {
        throwError(Dynamic(7));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.value().asInt(), 7);
        EXPECT_STREQ(e.what(), "7");
    }
    // Calling a value that is not a function throws Error.
    EXPECT_THROW(Dynamic(1).call(), Error);
}

// Only ASCII white space is trimmed, and a null text stays null. Splitting a null text gives one
// empty piece, the same as an empty text. Two adjacent separators yield an empty piece between
// them.
TEST(Text, TrimAndSplit) {
    EXPECT_EQ(trimWhitespace(std::string_view("\t\n\v\f\r x y \r\n")), "x y");
    EXPECT_EQ(trimWhitespace(NullableString()), std::nullopt);
    EXPECT_EQ(trimWhitespace(std::string_view("\xE3\x80\x80")), "\xE3\x80\x80"); // ideographic space stays
    struct Case {
        NullableString text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a::b", {"a", "", "b"}}, {"a:", {"a", ""}}, {"", {""}}, {std::nullopt, {""}}, {"abc", {"abc"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitText(c.text, ":"), c.pieces);
}

// Setting b again keeps a single entry, and keys come back sorted rather than in insertion order.
TEST(StringKeyMap, SetReplaceAndIterateInKeyOrder) {
    StringKeyMap<int> m;
    m.set("b", 1);
    m.set("a", 2);
    m.set("b", 3);
    EXPECT_EQ(*m.get("b"), 3);
    EXPECT_EQ(m.get("c"), nullptr);
    EXPECT_EQ(m.keys(), (std::vector<std::string>{"a", "b"}));
}

// A trace line is the file, a colon, the line number, a colon and a space, then each value's text
// form joined by commas, with null written as null.
TEST(Trace, LineFormat) {
    SourcePosition pos{"SongPlayer", 47, "SongPlayer", "sysTitle"};
    EXPECT_EQ(traceLine("----------", pos), "SongPlayer:47: ----------");
    EXPECT_EQ(traceLine(Dynamic(), pos), "SongPlayer:47: null");
    EXPECT_EQ(traceLine("a", pos, {Dynamic(1), Dynamic("b")}), "SongPlayer:47: a,1,b");
}

// Bounds of 0 or below give 0 without error. 300 draws below 3 should reach every value; the
// chance of missing one is about 3 × (2/3)^300.
TEST(Random, BelowStaysInRange) {
    EXPECT_EQ(randomBelow(0), 0);
    EXPECT_EQ(randomBelow(-5), 0);
    bool seen[3] = {};
    for (int i = 0; i < 300; ++i) {
        int v = randomBelow(3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen[v] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

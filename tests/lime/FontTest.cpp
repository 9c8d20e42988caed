// lime.text.Font construction rules and UTF8String.plus, on the fake native module.
#include "lime/text/Font.hpp"
#include "lime/text/UTF8String.hpp"

#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using lime::text::Font;
using runtime::NullableString;

// A font without a path opens nothing. The bitwise OR of its five metrics is zero only if each of
// them is zero.
TEST(LimeFont, WithoutAPathOnlyTheNameIsSet) {
    testsupport::FakeNative fake;
    Font unnamed;
    EXPECT_FALSE(unnamed.name().has_value());
    Font named("Serif");
    EXPECT_EQ(named.name(), "Serif");
    EXPECT_EQ(named.handle(), nullptr);
    EXPECT_FALSE(named.fontPathWithoutDirectory().has_value());
    EXPECT_EQ(named.ascender() | named.descender() | named.height() | named.numGlyphs() | named.unitsPerEm(),
              0);
}

// A preset name that is absent or empty gives way to the file's family, and a given name beats
// both. The metrics come from the fake: 800, -200, 1000 and 256.
TEST(LimeFont, PathOpensTheFileAsItIs) {
    testsupport::FakeNative fake;
    fake.addFontFile("assets/font/Hannari.otf", "FileFamily");
    const struct {
        NullableString presetName, givenName;
        const char* expectedName;
    } cases[] = {
        {std::string("HannariMincho"), std::nullopt, "HannariMincho"}, // a preset name stays
        {std::nullopt, std::nullopt, "FileFamily"},                    // none: the file's family
        {std::string(""), std::nullopt, "FileFamily"},                 // empty: the file's family
        {std::string("HannariMincho"), std::string("Given"), "Given"}, // a given name replaces it
    };
    for (const auto& c : cases) {
        Font font(Font::Preset{c.presetName, std::string("assets/font/Hannari.otf")}, c.givenName);
        ASSERT_NE(font.handle(), nullptr);
        EXPECT_EQ(font.name(), c.expectedName);
        EXPECT_EQ(font.fontPath(), "assets/font/Hannari.otf");
        EXPECT_EQ(font.fontPathWithoutDirectory(), "Hannari.otf");
        EXPECT_EQ(font.ascender(), 800);
        EXPECT_EQ(font.descender(), -200);
        EXPECT_EQ(font.unitsPerEm(), 1000);
        EXPECT_EQ(font.numGlyphs(), 256);
    }
    // Each font is destroyed at the end of its loop pass, so no handle stays open.
    EXPECT_EQ(fake.openFonts(), 0); // every handle closed with its font
}

// A preset root is tried only for a path that does not open as it is; the fields stay the
// path's either way.
TEST(LimeFont, ARootIsTriedWhenThePathDoesNotOpen) {
    // When the path opens as it is, the root is not used ("Here"). Only when it does not open is
    // root plus path tried. An empty root behaves like no root.
    const struct {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files; // path, family
        NullableString root;
        const char* openedFamily; // nullptr: no handle
    } cases[] = {
        {"in the working folder",
         {{"assets/f.otf", "Here"}, {"/game/assets/f.otf", "There"}},
         "/game/",
         "Here"},
        {"only under the root", {{"/game/assets/f.otf", "There"}}, "/game/", "There"},
        {"in neither", {{"/elsewhere/assets/f.otf", "There"}}, "/game/", nullptr},
        {"no root", {{"/game/assets/f.otf", "There"}}, std::nullopt, nullptr},
        {"an empty root", {{"/game/assets/f.otf", "There"}}, "", nullptr},
    };
    for (const auto& c : cases) {
        testsupport::FakeNative fake;
        // Each case gets its own fake, so files registered for one case are unknown to the next.
        for (const auto& [path, family] : c.files) fake.addFontFile(path, family);
        Font font(Font::Preset{std::string("Game"), std::string("assets/f.otf"), c.root}, std::nullopt);
        EXPECT_EQ(font.name(), "Game") << c.label;
        EXPECT_EQ(font.fontPath(), "assets/f.otf") << c.label;
        EXPECT_EQ(font.fontPathWithoutDirectory(), "f.otf") << c.label;
        if (!c.openedFamily) {
            EXPECT_EQ(font.handle(), nullptr) << c.label;
            EXPECT_EQ(font.unitsPerEm(), 0) << c.label;
            continue;
        }
        ASSERT_NE(font.handle(), nullptr) << c.label;
        EXPECT_STREQ(lime::system::native().lime_font_get_family(font.handle()), c.openedFamily) << c.label;
        EXPECT_EQ(font.unitsPerEm(), 1000) << c.label;
    }
}

// A missing file raises nothing: the name is kept and the metrics stay zero. The directory is cut
// at backslashes too, leaving "missing.otf", and fromFile gives null for the same miss.
TEST(LimeFont, MissingFileIsNoError) {
    testsupport::FakeNative fake;
    Font font(Font::Preset{std::string("HannariMincho"), std::string("C:\\fonts\\missing.otf")},
              std::nullopt);
    EXPECT_EQ(font.handle(), nullptr);
    EXPECT_EQ(font.name(), "HannariMincho");
    EXPECT_EQ(font.fontPathWithoutDirectory(), "missing.otf");
    EXPECT_EQ(font.height(), 0);
    EXPECT_EQ(Font::fromFile("missing.otf"), nullptr);
}

// "font" is built before its file is registered, so it opens nothing and, having no preset name,
// has a null name. "opened" exposes its fields by name, including the two underscored path fields.
TEST(LimeFont, ByNameMembers) {
    testsupport::FakeNative fake;
    Font font(Font::Preset{std::nullopt, std::string("dir/f.otf")}, std::nullopt);
    fake.addFontFile("dir/f.otf", "F");
    Font opened(Font::Preset{std::nullopt, std::string("dir/f.otf")}, std::nullopt);
    EXPECT_EQ(opened.getFieldByName("name").toText(), "F");
    EXPECT_EQ(opened.getFieldByName("__fontPath").toText(), "dir/f.otf");
    EXPECT_EQ(opened.getFieldByName("__fontPathWithoutDirectory").toText(), "f.otf");
    EXPECT_EQ(opened.getFieldByName("unitsPerEm").asInt(), 1000);
    EXPECT_TRUE(font.getFieldByName("name").isNull());
}

// The same size returns the same cache object, and a glyph, once made, is the same object on later
// calls. At size 20 the cache reports line height 24 and ascent 16, and code point 0xFFFF has no
// glyph.
TEST(LimeFont, GlyphCacheKeepsEachGlyph) {
    testsupport::FakeNative fake;
    fake.addFontFile("g.otf", "G");
    auto font = Font::fromFile("g.otf");
    ASSERT_NE(font, nullptr);
    lime::text::GlyphCache& cache = font->glyphs(20);
    EXPECT_EQ(&cache, &font->glyphs(20));
    EXPECT_EQ(cache.lineHeight(), 24);
    EXPECT_EQ(cache.ascent(), 16);
    const lime::text::Glyph& a = cache.glyph(U'A');
    EXPECT_TRUE(a.present);
    EXPECT_EQ(a.width, 10);
    EXPECT_EQ(a.advance, 10);
    EXPECT_EQ(&a, &cache.glyph(U'A'));
    EXPECT_FALSE(cache.glyph(0xFFFF).present);
}

// plus joins its two strings, returns the other side when one is null, and returns null only when
// both are. Two empty strings give "", not null.
TEST(UTF8String, PlusJoinsAndTakesTheOtherForNull) {
    using lime::text::UTF8String;
    EXPECT_EQ(UTF8String::plus(std::string("ab"), std::string("\xE3\x81\x82")), "ab\xE3\x81\x82");
    EXPECT_EQ(UTF8String::plus(std::nullopt, std::string("x")), "x");
    EXPECT_EQ(UTF8String::plus(std::string("x"), std::nullopt), "x");
    EXPECT_EQ(UTF8String::plus(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(UTF8String::plus(std::string(""), std::string("")), "");
}

} // namespace

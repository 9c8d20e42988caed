// openfl.text.Font registration and the choice of the font a text field draws a family with.
#include "openfl/LayerState.hpp"
#include "openfl/text/Font.hpp"
#include "openfl/text/FontLookup.hpp"

#include "runtime/Error.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

namespace {

using openfl::text::Font;
using openfl::text::FontLookup;

// Each test starts from reset layer state, with three font files known to the fake native layer
// and one of them set as the fallback.
struct RegistryFixture : ::testing::Test {
    testsupport::FakeNative fake;
    void SetUp() override {
        openfl::LayerState::reset();
        fake.addFontFile("assets/font/Hannari.otf", "HannariMincho");
        fake.addFontFile("Other.ttf", "Other");
        fake.addFontFile("/sys/fallback.ttf", "Fallback");
        fake.setFallbackFont("/sys/fallback.ttf");
    }
    void TearDown() override { openfl::LayerState::reset(); }
    // A font whose name and path are preset, with no second argument.
    static std::shared_ptr<Font> fontAt(const char* name, const char* path) {
        return std::make_shared<Font>(Font::Preset{std::string(name), std::string(path)}, std::nullopt);
    }
};

// Registering a class calls its create with no arguments, once per call, even for the same class.
// Both instances stay listed in order, and the later one takes the name. An instance that is not a
// font throws "Invalid Cast", and a null class is ignored.
TEST_F(RegistryFixture, RegisterFontFromAClassInstantiatesAndFilesIt) {
    runtime::ClassInfo info;
    info.name = "TestFontClass";
    int made = 0;
    info.create = [&made](const std::vector<runtime::Dynamic>& args) -> runtime::ObjectPtr {
        EXPECT_TRUE(args.empty());
        ++made;
        return RegistryFixture::fontAt("HannariMincho", "assets/font/Hannari.otf");
    };
    Font::registerFont(&info);
    Font::registerFont(&info);
    EXPECT_EQ(made, 2);
    ASSERT_EQ(Font::enumerateFonts().size(), 2u);
    EXPECT_EQ(Font::registeredByName("HannariMincho"), Font::enumerateFonts()[1]); // the newer takes the name
    EXPECT_EQ(Font::enumerateFonts()[0]->fontName(), "HannariMincho");

    runtime::ClassInfo notAFont;
    notAFont.create = [](const std::vector<runtime::Dynamic>&) -> runtime::ObjectPtr {
        return std::make_shared<runtime::AnonObject>();
    };
    try {
        Font::registerFont(&notAFont);
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.text(), "Invalid Cast");
    }
    Font::registerFont(static_cast<const runtime::ClassInfo*>(nullptr));
    EXPECT_EQ(Font::enumerateFonts().size(), 2u);
}

TEST_F(RegistryFixture, FamilyMatchesNamePathOrFileName) {
    auto game = fontAt("HannariMincho", "assets/font/Hannari.otf");
    Font::registerFont(game);
    // A family matches a registered font by its name, its full path or the file name after the
    // last directory.
    for (const char* family : {"HannariMincho", "assets/font/Hannari.otf", "Hannari.otf"})
        EXPECT_EQ(FontLookup::find(family), game) << family;
}

// Among registered fonts that match, the first in registration order wins, skipping any without a
// handle; the fake layer knows no file under nowhere/.
TEST_F(RegistryFixture, FirstRegisteredFontWithAHandleWins) {
    auto missing = fontAt("HannariMincho", "nowhere/Hannari.otf"); // no handle: never chosen
    auto first = fontAt("HannariMincho", "assets/font/Hannari.otf");
    auto second = fontAt("HannariMincho", "assets/font/Hannari.otf");
    for (const auto& f : {missing, first, second}) Font::registerFont(f);
    EXPECT_EQ(FontLookup::find("HannariMincho"), first);
    EXPECT_EQ(FontLookup::find("Hannari.otf"), first);
}

// When no registered font matches, a family naming a file the native layer knows opens that file,
// and a repeat lookup returns the same object. An unknown family gets the fallback font.
TEST_F(RegistryFixture, ThenAFileOfThatNameThenTheFallback) {
    auto file = FontLookup::find("Other.ttf");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->name(), "Other");
    EXPECT_EQ(FontLookup::find("Other.ttf"), file); // opened once
    auto fallback = FontLookup::find("No Such Family");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->name(), "Fallback");

    // With the fallback path emptied and the lookup reset, an unknown family finds no font at all.
    fake.setFallbackFont("");
    FontLookup::reset();
    EXPECT_EQ(FontLookup::find("No Such Family"), nullptr);
}

TEST(FontLookupWithoutNative, FindsNothingAndCallsNothing) {
    // With no native layer installed, lookup gives null.
    ASSERT_FALSE(lime::system::nativeInstalled());
    EXPECT_EQ(FontLookup::find("HannariMincho"), nullptr);
}

} // namespace

// The display layer's lookups: what the cache keeps and returns, disposal and re-fetch, null
// results, and font objects copied from the media layer.
#include "lime/utils/Assets.hpp"
#include "lime/TempAssets.hpp"
#include "lime/utils/Preloader.hpp"
#include "openfl/LayerState.hpp"
#include "openfl/display/BitmapData.hpp"
#include "openfl/media/Sound.hpp"
#include "openfl/text/Font.hpp"
#include "openfl/utils/Assets.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

namespace {

using openfl::utils::Assets;
using runtime::Dynamic;
using testsupport::entry;
using testsupport::FakeNative;
using testsupport::TempAssets;

// A font class whose preset names the family "ClassFamily" and a path that does not exist. SetUp
// registers it as "test.HannariLikeFont", so a manifest entry can name it by className alone.
class HannariLikeFont : public lime::text::Font {
public:
    HannariLikeFont() : lime::text::Font(Preset{"ClassFamily", "no/such/font.otf"}, std::nullopt) {}
};

// The bool parameter says whether every manifest entry is marked preload. Each test therefore runs
// once with assets loaded by the preloader and once with them fetched on first lookup.
class OpenflAssetsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Reset before registering and writing, and again in TearDown, so objects kept by one
        // test's libraries or cache never show up in another.
        openfl::LayerState::reset();
        runtime::ClassRegistry::instance().add(
            runtime::classInfoOf<HannariLikeFont>("test.HannariLikeFont", "lime.text.Font"));
        // The files are a 4 × 2 picture filled with 0xFF112233, an image file of bytes that are
        // not a picture, a sound of length 100, a font file and a text file.
        dir.write("assets/p.jpg", FakeNative::fakeImage(4, 2, 0xFF112233));
        dir.write("assets/bad.jpg", "garbage");
        dir.write("assets/s.wav", FakeNative::fakeSound(100));
        dir.write("assets/f.otf", "font bytes");
        dir.write("assets/t.dat", "text");
        // The fake native layer knows this path as family "FileFamily", which is the name a font
        // loaded from it reports below.
        fake.addFontFile(dir.root() + "/assets/f.otf", "FileFamily");
    }
    void TearDown() override { openfl::LayerState::reset(); }

    // Writes a manifest of the entries and loads the "default" library. With preload true, each
    // entry gets preload set first, so loading already fetches it.
    void open(std::vector<Dynamic> entries, bool preload) {
        if (preload)
            for (Dynamic& e : entries) e.asObject()->setFieldByName("preload", true);
        dir.useManifest(TempAssets::manifestJson(entries));
        lime::utils::Preloader preloader;
        preloader.addLibraryName("default");
        preloader.load();
    }
    // The path is the id under assets/, e.g. file("p.jpg", "IMAGE") gives path "assets/p.jpg".
    static Dynamic file(const char* id, const char* type) {
        return entry({{"id", id}, {"path", std::string("assets/") + id}, {"type", type}});
    }

    FakeNative fake;
    TempAssets dir;
};

TEST_P(OpenflAssetsTest, BitmapDataIsCachedUntilDisposed) {
    open({file("p.jpg", "IMAGE")}, GetParam());
    const auto first = Assets::getBitmapData("p.jpg");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 4);
    // A second lookup returns the very object the first one cached.
    EXPECT_EQ(Assets::getBitmapData("p.jpg"), first);
    // Kept to compare with the re-fetched bitmap's picture at the end.
    const auto decoded = first->image();
    first->dispose();
    // After dispose, the lookup builds a new bitmap and caches that one in place of the old.
    const auto second = Assets::getBitmapData("p.jpg");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(Assets::cache().getBitmapData("p.jpg"), second);
    EXPECT_EQ(second->getPixel32(3, 1), 0xFF112233u);
    // A preloaded picture is reused: dispose drops the bitmap's hold, not the decoded picture.
    EXPECT_EQ(second->image() == decoded, GetParam());
}

TEST_P(OpenflAssetsTest, SoundsAndFontsAreTheSameObjectEveryTime) {
    open({file("s.wav", "MUSIC"), file("f.otf", "FONT")}, GetParam());
    const auto sound = Assets::getSound("s.wav");
    ASSERT_TRUE(sound);
    EXPECT_DOUBLE_EQ(sound->length(), 100);
    // Sounds, like bitmaps, are cached, so repeated lookups give one object; fonts likewise below.
    EXPECT_EQ(Assets::getSound("s.wav"), sound);
    const auto font = Assets::getFont("f.otf");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), "FileFamily");
    EXPECT_TRUE(font->handle());
    EXPECT_EQ(Assets::getFont("f.otf"), font);
}

TEST_P(OpenflAssetsTest, TheFontCopyOpensNoSecondNativeFont) {
    const bool preloaded = GetParam();
    open({file("f.otf", "FONT")}, preloaded);
    // Without preload nothing is opened until the first lookup asks for the font.
    EXPECT_EQ(fake.fontOpenCalls, preloaded ? 1 : 0);
    auto font = Assets::getFont("f.otf");
    ASSERT_TRUE(font);
    // One open in all, the preload's or the media-layer lookup's: the copy shares its handle.
    EXPECT_EQ(fake.fontOpenCalls, 1);
    EXPECT_EQ(fake.openFonts(), 1);
    ASSERT_TRUE(font->handle());
    EXPECT_EQ(font->name(), "FileFamily");
    EXPECT_EQ(font->fontPathWithoutDirectory(), "f.otf");
    EXPECT_EQ(font->unitsPerEm(), 1000);
    if (preloaded) {
        EXPECT_EQ(font->handle(), lime::utils::Assets::getFont("f.otf")->handle());
    }
    // The handle closes with its last holder; a preloaded font's library keeps it.
    Assets::cache().clear();
    font.reset();
    EXPECT_EQ(fake.openFonts(), preloaded ? 1 : 0);
}

TEST_P(OpenflAssetsTest, AFontClassGivesItsNameEvenWithoutItsFile) {
    // This entry has no path, only a className, so the font comes from instantiating that class.
    open(
        {entry({{"id", "assets/font/Hannari.otf"}, {"type", "FONT"}, {"className", "test.HannariLikeFont"}})},
        GetParam());
    const auto font = Assets::getFont("assets/font/Hannari.otf");
    ASSERT_TRUE(font);
    // The result is the display layer's own font type, copied from the class instance. It keeps
    // the instance's name and path, but has no handle because the file is absent.
    EXPECT_EQ(font->className(), "openfl.text.Font");
    EXPECT_EQ(font->name(), "ClassFamily");
    EXPECT_EQ(font->fontPath(), "no/such/font.otf");
    EXPECT_FALSE(font->handle());
}

INSTANTIATE_TEST_SUITE_P(Preloading, OpenflAssetsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Preloaded" : "NotPreloaded"; });

// Same fixture without the parameter; each test here passes its preload flag to open itself.
class OpenflMissingAssetsTest : public OpenflAssetsTest {};

TEST_F(OpenflMissingAssetsTest, ListedFilesThatAreMissingOrBrokenGiveNull) {
    // The list mixes a broken picture, listed files absent on disk and a font entry naming an
    // unknown class.
    open({file("bad.jpg", "IMAGE"), file("gone.jpg", "IMAGE"), file("gone.wav", "SOUND"),
          file("gone.otf", "FONT"), file("gone.dat", "TEXT"),
          entry({{"id", "c"}, {"type", "FONT"}, {"className", "no.Such"}})},
         false);
    EXPECT_EQ(Assets::getBitmapData("bad.jpg"), nullptr);
    EXPECT_TRUE(Assets::cache().hasBitmapData("bad.jpg")); // null is stored, and tried again next time
    // Once the file is a valid 1 × 1 picture, the stored null is retried and the lookup succeeds.
    dir.write("assets/bad.jpg", FakeNative::fakeImage(1, 1, 0xFFFFFFFF));
    EXPECT_NE(Assets::getBitmapData("bad.jpg"), nullptr);
    EXPECT_EQ(Assets::getBitmapData("gone.jpg"), nullptr);
    EXPECT_EQ(Assets::getSound("gone.wav"), nullptr);
    // Unlike a failed picture, a failed sound leaves nothing in the cache.
    EXPECT_FALSE(Assets::cache().hasSound("gone.wav"));
    EXPECT_EQ(Assets::getText("gone.dat"), std::nullopt);
    // A missing font file or an unknown font class still gives a font object, but one with no name
    // and no cache entry.
    for (const char* id : {"gone.otf", "c"}) {
        const auto font = Assets::getFont(id);
        ASSERT_TRUE(font) << id;
        EXPECT_FALSE(font->name()) << id;
        EXPECT_FALSE(Assets::cache().hasFont(id)) << id;
    }
}

// Ids the manifest does not list throw, rather than returning null as listed-but-failing ones do.
TEST_F(OpenflMissingAssetsTest, UnlistedIdsRaiseTheLookupError) {
    open({file("t.dat", "TEXT")}, true);
    EXPECT_EQ(Assets::getText("t.dat"), "text");
    // Returns the text of the runtime::Error a lookup throws, or an empty string when it throws
    // nothing, so a lookup that stops throwing fails the comparison.
    const auto errorOf = [](const std::function<void()>& lookup) -> std::string {
        try {
            lookup();
        } catch (const runtime::Error& e) {
            return e.text();
        }
        return "";
    };
    // t.dat is listed, but as TEXT, so an IMAGE lookup finds no asset of that type.
    EXPECT_EQ(errorOf([] { Assets::getBitmapData("t.dat"); }),
              "[lime.utils.Assets] ERROR: There is no IMAGE asset with an ID of \"t.dat\"");
    EXPECT_EQ(errorOf([] { Assets::getSound("nope"); }),
              "[lime.utils.Assets] ERROR: There is no SOUND asset with an ID of \"nope\"");
    // The part before the colon is read as a library name, and only "default" was loaded.
    EXPECT_EQ(errorOf([] { Assets::getFont("lib:f"); }),
              "[lime.utils.Assets] ERROR: There is no asset library named \"lib\"");
}

} // namespace

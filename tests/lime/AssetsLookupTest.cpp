// Media-layer lookups by id: library names in ids, the lookup errors, and what each requested
// type fetches with and without preloading.
#include "lime/LayerState.hpp"
#include "lime/TempAssets.hpp"
#include "lime/graphics/Image.hpp"
#include "lime/media/AudioBuffer.hpp"
#include "lime/text/Font.hpp"
#include "lime/utils/Bytes.hpp"
#include "lime/utils/Preloader.hpp"
#include "runtime/ClassRegistry.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

namespace {

using lime::utils::Assets;
using runtime::Dynamic;
using testsupport::entry;
using testsupport::FakeNative;
using testsupport::TempAssets;

// Returns the text of the runtime::Error that the lookup throws, or an empty string when it
// returns normally. Any other exception passes through. A test that expects a message therefore
// fails if nothing is thrown.
std::string errorOf(const std::function<void()>& lookup) {
    try {
        lookup();
    } catch (const runtime::Error& e) {
        return e.text();
    }
    return "";
}

// Bytes built from a fixed text. SetUp registers it as "test.TestBytes" so that a manifest entry's
// className can name it, and getText on such an entry then returns "made by class".
class TestBytes : public lime::utils::Bytes {
public:
    TestBytes() : Bytes("made by class") {}
};

// The bool parameter picks the loading mode: true makes open mark every entry "preload" before the
// library loads, false leaves every entry to be read at lookup time.
class AssetsLookupTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Resetting the shared layer state here and in TearDown keeps libraries and cached assets
        // from one test out of the next.
        lime::LayerState::reset();
        runtime::ClassRegistry::instance().add(
            runtime::classInfoOf<TestBytes>("test.TestBytes", "lime.utils.Bytes"));
        // The text files hold CRLF line ends, a UTF-8 byte order mark, nothing at all, and NUL
        // bytes, so a lookup that altered or cut its bytes would show in a byte-for-byte
        // comparison.
        dir.write("assets/crlf.dat", "line one\r\nline two\r\n");
        dir.write("assets/bom.dat", "\xEF\xBB\xBFtext");
        dir.write("assets/empty.dat", "");
        dir.write("assets/blob.bin", std::string("\0\1\2", 3));
        // A 2 wide, 3 high picture in the fake's synthetic format, checked later through width 2
        // and the pixel at (1, 2).
        dir.write("assets/p.jpg", FakeNative::fakeImage(2, 3, 0xFF00FF00));
        // Files with the picture and sound extensions whose contents the fake does not decode.
        dir.write("assets/bad.jpg", "garbage");
        dir.write("assets/s.wav", FakeNative::fakeSound(250));
        dir.write("assets/bad.wav", "RIFF....");
        // The fake opens a font by its registered path, so the absolute path under the temporary
        // root is what the FONT lookup must reach. The bytes are also written to disk for the same
        // path.
        fake.addFontFile(dir.root() + "/assets/f.otf", "Family");
        dir.write("assets/f.otf", FakeNative::fakeFont("Family"));
    }
    void TearDown() override { lime::LayerState::reset(); }

    // Opens "default" with every entry preloaded or none.
    void open(std::vector<Dynamic> entries) {
        // Only the preloaded run touches the entries; the field set here is what the manifest then
        // carries.
        if (GetParam())
            for (Dynamic& e : entries) e.asObject()->setFieldByName("preload", true);
        dir.useManifest(TempAssets::manifestJson(entries));
        lime::utils::Preloader preloader;
        preloader.addLibraryName("default");
        preloader.load();
        // A fatal assertion inside this helper only returns from open; the calling test keeps
        // running after a failed load.
        ASSERT_TRUE(preloader.complete());
    }
    // Each file entry's path is "assets/" followed by its id, matching the names SetUp writes.
    static Dynamic file(const char* id, const char* type) {
        return entry({{"id", id}, {"path", std::string("assets/") + id}, {"type", type}});
    }

    FakeNative fake;
    TempAssets dir;
};

// Text lookups return the stored bytes: CR characters, the byte order mark and NUL bytes all
// survive, and getBytes gives the same bytes as getText.
TEST_P(AssetsLookupTest, TextIsTheFileUnchanged) {
    open({file("crlf.dat", "TEXT"), file("bom.dat", "TEXT"), file("blob.bin", "BINARY")});
    EXPECT_EQ(Assets::getText("crlf.dat"), "line one\r\nline two\r\n");
    EXPECT_EQ(Assets::getText("bom.dat"), "\xEF\xBB\xBFtext");
    EXPECT_EQ(Assets::getText("blob.bin"), std::string("\0\1\2", 3)); // BINARY answers TEXT
    EXPECT_EQ(Assets::getBytes("crlf.dat"), "line one\r\nline two\r\n");
}

// The part before the first colon names the library, and an empty part means "default". So
// "default:a:b" looks up id "a:b" in "default", while a library name that is not loaded and an id
// in other letter case both raise errors.
TEST_P(AssetsLookupTest, IdsNameTheirLibraryBeforeTheFirstColon) {
    open({file("crlf.dat", "TEXT"), entry({{"id", "a:b"}, {"path", "assets/bom.dat"}, {"type", "TEXT"}})});
    EXPECT_EQ(Assets::getText(":crlf.dat"), "line one\r\nline two\r\n");
    EXPECT_EQ(Assets::getText("default:crlf.dat"), "line one\r\nline two\r\n");
    EXPECT_EQ(Assets::getText("default:a:b"), "\xEF\xBB\xBFtext");
    EXPECT_EQ(errorOf([] { Assets::getText("other:crlf.dat"); }),
              "[lime.utils.Assets] ERROR: There is no asset library named \"other\"");
    // Ids match case-sensitively: "CRLF.dat" misses "crlf.dat", and the error gives the requested
    // type and the id as written.
    EXPECT_EQ(errorOf([] { Assets::getText("CRLF.dat"); }),
              "[lime.utils.Assets] ERROR: There is no TEXT asset with an ID of \"CRLF.dat\"");
}

// An IMAGE entry answers neither TEXT nor FONT, and the error quotes the id with its "default:"
// prefix kept. A MUSIC entry passes both a SOUND fetch and an existence check for Music.
TEST_P(AssetsLookupTest, AnEntryMustAnswerTheRequestedType) {
    open({file("p.jpg", "IMAGE"), file("s.wav", "MUSIC")});
    EXPECT_EQ(errorOf([] { Assets::getText("p.jpg"); }),
              "[lime.utils.Assets] ERROR: There is no TEXT asset with an ID of \"p.jpg\"");
    EXPECT_EQ(errorOf([] { Assets::getFont("default:p.jpg"); }),
              "[lime.utils.Assets] ERROR: There is no FONT asset with an ID of \"default:p.jpg\"");
    EXPECT_NE(Assets::getAudioBuffer("s.wav"), nullptr); // MUSIC answers SOUND
    EXPECT_TRUE(Assets::exists("s.wav", lime::utils::AssetType::Music));
    EXPECT_FALSE(Assets::exists("nothing", lime::utils::AssetType::Binary));
}

// Each type decodes through the fake: the image keeps its 2 wide size and stored colour, the sound
// reports the 250 ms it was made with, and the font reports the family registered in SetUp.
TEST_P(AssetsLookupTest, PicturesSoundsAndFontsDecode) {
    open({file("p.jpg", "IMAGE"), file("s.wav", "SOUND"), file("f.otf", "FONT")});
    const auto image = Assets::getImage("p.jpg");
    ASSERT_TRUE(image && image->hasPixels());
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->getPixel32(1, 2), 0xFF00FF00u);
    const auto sound = Assets::getAudioBuffer("s.wav");
    ASSERT_TRUE(sound);
    EXPECT_DOUBLE_EQ(sound->durationMs(), 250);
    const auto font = Assets::getFont("f.otf");
    ASSERT_TRUE(font && font->handle());
    EXPECT_EQ(font->name(), "Family");
    // A preloaded entry gives the cached object at every call; otherwise each call decodes anew.
    EXPECT_EQ(Assets::getImage("p.jpg") == image, GetParam());
    EXPECT_EQ(Assets::getAudioBuffer("s.wav") == sound, GetParam());
}

// Entry "c" has no path and gets its content from the registered class. Entry "u" has a readable
// path but an unknown class, and its lookup is not served from the file.
TEST_P(AssetsLookupTest, AClassMakesTheAssetInPlaceOfTheFile) {
    open({entry({{"id", "c"}, {"type", "TEXT"}, {"className", "test.TestBytes"}}),
          entry({{"id", "u"}, {"type", "TEXT"}, {"path", "assets/crlf.dat"}, {"className", "no.Such"}})});
    EXPECT_EQ(Assets::getText("c"), "made by class");
    EXPECT_EQ(Assets::getText("u"), std::nullopt); // a class that is not registered gives null
}

// Bool yields false then true, so each test runs as NotPreloaded and then as Preloaded.
INSTANTIATE_TEST_SUITE_P(Preloading, AssetsLookupTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Preloaded" : "NotPreloaded"; });

// Listed files that are missing, empty or do not decode give null results when not preloaded.
class UnpreloadedLookupTest : public AssetsLookupTest {};

// The manifest is used directly, so no entry is preloaded, and completion is not asserted. An
// empty text file gives no text rather than "". Pictures that are broken, missing or without a
// path still give an Image object, only without pixels, while a bad sound or a missing font gives
// null.
TEST_F(UnpreloadedLookupTest, MissingOrBrokenFilesGiveNothing) {
    dir.useManifest(TempAssets::manifestJson({
        file("empty.dat", "TEXT"),
        file("gone.dat", "TEXT"),
        file("bad.jpg", "IMAGE"),
        file("gone.jpg", "IMAGE"),
        file("bad.wav", "SOUND"),
        file("gone.otf", "FONT"),
        entry({{"id", "nopath"}, {"type", "IMAGE"}}),
    }));
    lime::utils::Preloader preloader;
    preloader.addLibraryName("default");
    preloader.load();
    EXPECT_EQ(Assets::getText("empty.dat"), std::nullopt);
    EXPECT_EQ(Assets::getText("gone.dat"), std::nullopt);
    EXPECT_EQ(Assets::getBytes("gone.dat"), std::nullopt);
    for (const char* id : {"bad.jpg", "gone.jpg", "nopath"}) {
        const auto image = Assets::getImage(id);
        ASSERT_TRUE(image) << id;
        EXPECT_FALSE(image->hasPixels()) << id;
    }
    EXPECT_EQ(Assets::getAudioBuffer("bad.wav"), nullptr);
    EXPECT_EQ(Assets::getFont("gone.otf"), nullptr);
}

// Without preloading, the second getText sees the rewritten file, so nothing is cached between
// calls.
TEST_F(UnpreloadedLookupTest, TextIsReadAgainAtEveryCall) {
    dir.useManifest(TempAssets::manifestJson({file("crlf.dat", "TEXT")}));
    lime::utils::Preloader preloader;
    preloader.addLibraryName("default");
    preloader.load();
    EXPECT_EQ(Assets::getText("crlf.dat"), "line one\r\nline two\r\n");
    dir.write("assets/crlf.dat", "changed");
    EXPECT_EQ(Assets::getText("crlf.dat"), "changed");
}

} // namespace

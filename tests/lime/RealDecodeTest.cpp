// Pictures, sounds and fonts decoded by the real native module through the asset library, and
// damaged files that must not decode (and never crash): preloads fail, lookups give nothing.
#include "lime/LayerState.hpp"
#include "lime/TempAssets.hpp"
#include "lime/graphics/Image.hpp"
#include "lime/media/AudioBuffer.hpp"
#include "lime/text/Font.hpp"
#include "lime/utils/Preloader.hpp"
#include "support/RealNative.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using lime::utils::Assets;
using runtime::Dynamic;
using testsupport::entry;
using testsupport::TempAssets;

// Reads the whole fixture in binary mode. A missing file gives an empty string, which the ASSERT
// in SetUp catches.
std::string fixtureBytes(const std::string& name) {
    std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A system font that the build machine has (the set-up installs DejaVu through its deps).
std::string systemFontFile() {
    // The first path that exists wins. With none, "" is returned and every font check is skipped.
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"})
        if (std::filesystem::exists(path)) return path;
    return "";
}

class RealDecodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the built native module the real decoders are absent, so the whole fixture is
        // skipped instead of failing.
        if (!std::filesystem::exists(std::string(QUILLFEN_GAME_DIR) + "/lime.so"))
            GTEST_SKIP() << "native module not built";
        testsupport::loadRealNative();
        lime::LayerState::reset();
        const std::string jpg = fixtureBytes("red_blue_16x8.jpg");
        const std::string png = fixtureBytes("rgba_4x3.png");
        const std::string wav = fixtureBytes("square_100ms.wav");
        ASSERT_FALSE(jpg.empty() || png.empty() || wav.empty());
        dir.write("assets/a.jpg", jpg);
        dir.write("assets/a.png", png);
        dir.write("assets/a.wav", wav);
        // The truncated copies keep half of each picture and only the first 30 bytes of the sound.
        dir.write("assets/cut.jpg", jpg.substr(0, jpg.size() / 2));
        dir.write("assets/cut.png", png.substr(0, png.size() / 2));
        dir.write("assets/cut.wav", wav.substr(0, 30));
        // 4096 bytes of one repeated value, which no audio decoder should accept.
        dir.write("assets/noise.wav", std::string(4096, '\x5a'));
        // "OTTO" opens the file like an OpenType font, but the filler after it cannot be opened.
        dir.write("assets/noise.otf", "OTTO" + std::string(300, '\x01'));
        font = systemFontFile();
        if (!font.empty()) {
            std::ifstream in(font, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            dir.write("assets/a.ttf", bytes);
            dir.write("assets/cut.ttf", bytes.substr(0, 200));
        }
    }
    void TearDown() override { lime::LayerState::reset(); }

    // Writes a one-entry preloaded manifest for the file. It returns the thrown text, "" on
    // completion, or "incomplete" when load() returned without completing.
    std::string preloadError(const char* id, const char* type) {
        dir.useManifest(TempAssets::manifestJson(
            {entry({{"id", id}, {"path", std::string("assets/") + id}, {"type", type}, {"preload", true}})}));
        lime::utils::Preloader preloader;
        preloader.addLibraryName("default");
        try {
            preloader.load();
        } catch (const runtime::Error& e) {
            return e.text();
        }
        return preloader.complete() ? "" : "incomplete";
    }
    // The entries are not marked for preload, so load() succeeds and each file is decoded only
    // when it is looked up.
    void openUnpreloaded(const std::vector<std::pair<const char*, const char*>>& files) {
        std::vector<Dynamic> entries;
        for (const auto& [id, type] : files)
            entries.push_back(entry({{"id", id}, {"path", std::string("assets/") + id}, {"type", type}}));
        dir.useManifest(TempAssets::manifestJson(entries));
        lime::utils::Preloader preloader;
        preloader.addLibraryName("default");
        preloader.load();
    }

    TempAssets dir;
    std::string font;
};

TEST_F(RealDecodeTest, GoodFilesPreloadAndDecode) {
    EXPECT_EQ(preloadError("a.jpg", "IMAGE"), "");
    EXPECT_EQ(Assets::getImage("a.jpg")->width(), 16);
    // Each preloadError rewrites the default manifest, so state is reset before the next library
    // is opened.
    lime::LayerState::reset();
    EXPECT_EQ(preloadError("a.png", "IMAGE"), "");
    EXPECT_EQ(Assets::getImage("a.png")->getPixel32(0, 0), 0xFFFF0000u);
    lime::LayerState::reset();
    EXPECT_EQ(preloadError("a.wav", "SOUND"), "");
    EXPECT_NEAR(Assets::getAudioBuffer("a.wav")->durationMs(), 100, 5);
    if (font.empty()) return;
    lime::LayerState::reset();
    EXPECT_EQ(preloadError("a.ttf", "FONT"), "");
    EXPECT_TRUE(Assets::getFont("a.ttf")->handle());
}

TEST_F(RealDecodeTest, DamagedPreloadsFailWithTheLoadersText) {
    // Each case pairs an asset with its type, then the expected loader message prefix and the file
    // name that ends the message.
    const std::pair<const char*, const char*> cases[][2] = {
        {{"cut.jpg", "IMAGE"}, {"Cannot decode image: ", "cut.jpg"}},
        {{"cut.png", "IMAGE"}, {"Cannot decode image: ", "cut.png"}},
        {{"cut.wav", "SOUND"}, {"Cannot decode audio: ", "cut.wav"}},
        {{"noise.wav", "MUSIC"}, {"Cannot decode audio: ", "noise.wav"}},
        {{"noise.otf", "FONT"}, {"Cannot open font: ", "noise.otf"}},
    };
    for (const auto& c : cases) {
        lime::LayerState::reset();
        EXPECT_EQ(preloadError(c[0].first, c[0].second),
                  std::string("[lime.utils.Preloader] ERROR: Error loading asset \"") + c[0].first +
                      "\": " + c[1].first + dir.root() + "/assets/" + c[1].second);
    }
}

TEST_F(RealDecodeTest, DamagedFilesLookedUpGiveNothing) {
    openUnpreloaded({{"cut.jpg", "IMAGE"},
                     {"cut.png", "IMAGE"},
                     {"cut.wav", "SOUND"},
                     {"noise.wav", "SOUND"},
                     {"noise.otf", "FONT"},
                     {"cut.ttf", "FONT"}});
    // A damaged picture still gives an image object, but one without pixels; damaged audio and
    // fonts give null instead.
    EXPECT_FALSE(Assets::getImage("cut.jpg")->hasPixels());
    EXPECT_FALSE(Assets::getImage("cut.png")->hasPixels());
    EXPECT_EQ(Assets::getAudioBuffer("cut.wav"), nullptr);
    EXPECT_EQ(Assets::getAudioBuffer("noise.wav"), nullptr);
    EXPECT_EQ(Assets::getFont("noise.otf"), nullptr);
    if (!font.empty()) {
        EXPECT_EQ(Assets::getFont("cut.ttf"), nullptr);
    }
}

} // namespace

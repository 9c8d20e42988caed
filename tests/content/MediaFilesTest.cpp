// The shipped pictures and sounds, decoded by the real native module: five 800x600 pictures that
// leave the story field and the choice panel pale enough for black text, and three 16-bit PCM
// sounds, the music looping without a jump at its seam, all three under 2 MB.
#include "ShippedContent.hpp"
#include "support/RealNative.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Picture = testsupport::DecodedPicture;

bool decodePicture(const std::string& bytes, Picture& picture) {
    auto decoded =
        testsupport::decodeRealPicture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (decoded) picture = std::move(*decoded);
    return decoded.has_value();
}

struct Area {
    const char* name;
    int x0, y0, x1, y1; // within the 800x600 play area
};

// The story field (x 20, y 340, 480 wide, cut by the play area's bottom) and the choice panel's
// rows (x 430, y 450 to 530, cut by its right edge).
constexpr Area kTextAreas[] = {{"story field", 20, 340, 500, 600}, {"choice panel", 430, 450, 800, 530}};

struct Lightness {
    double mean = 0, darkShare = 0;
};

Lightness lightness(const Picture& p, const Area& a) {
    double sum = 0;
    size_t dark = 0, count = 0;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x) {
            const uint32_t c = p.pixels[static_cast<size_t>(y * p.width + x)];
            const double luma = 0.299 * (c >> 16 & 0xFF) + 0.587 * (c >> 8 & 0xFF) + 0.114 * (c & 0xFF);
            sum += luma;
            dark += luma < 100;
            ++count;
        }
    return {sum / static_cast<double>(count), static_cast<double>(dark) / static_cast<double>(count)};
}

class ShippedMedia : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(testsupport::realNativePath()))
            GTEST_FAIL() << "the native module is not built in " << QUILLFEN_GAME_DIR;
    }
};

TEST_F(ShippedMedia, PicturesDecodeAt800By600AndKeepTheTextAreasPale) {
    // The smile overlay lies over the scene only while the story field is empty and the panel hidden.
    const struct {
        const char* id;
        bool carriesText;
    } pictures[] = {{"assets/img/back.jpg", true},
                    {"assets/img/01.jpg", true},
                    {"assets/img/02.jpg", false},
                    {"assets/img/end1.jpg", true},
                    {"assets/img/end2.jpg", true}};
    for (const auto& [id, carriesText] : pictures) {
        Picture picture;
        ASSERT_TRUE(decodePicture(content::readAsset(id), picture)) << id;
        ASSERT_EQ(picture.width, 800) << id;
        ASSERT_EQ(picture.height, 600) << id;
        if (!carriesText) continue;
        for (const Area& area : kTextAreas) {
            const Lightness l = lightness(picture, area);
            EXPECT_GE(l.mean, 200.0) << id << ", " << area.name;
            EXPECT_LE(l.darkShare, 0.03) << id << ", " << area.name;
        }
    }
}

struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples; // interleaved
};

uint32_t le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

bool readWav(const std::string& b, Wav& wav) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string tag = b.substr(at, 4);
        const uint32_t size = le(b, at + 4, 4);
        if (at + 8 + size > b.size()) return false;
        if (tag == "fmt " && size >= 16) {
            wav.format = static_cast<uint16_t>(le(b, at + 8, 2));
            wav.channels = static_cast<uint16_t>(le(b, at + 10, 2));
            wav.rate = le(b, at + 12, 4);
            wav.bits = static_cast<uint16_t>(le(b, at + 22, 2));
            haveFormat = true;
        } else if (tag == "data" && haveFormat && wav.bits == 16) {
            wav.samples.resize(size / 2);
            std::memcpy(wav.samples.data(), b.data() + at + 8, wav.samples.size() * 2);
        }
        at += 8 + size + (size & 1);
    }
    return haveFormat;
}

struct AudioFree {
    void operator()(lime_audio* audio) const { testsupport::loadRealNative().lime_audio_free(audio); }
};

TEST_F(ShippedMedia, SoundsAre16BitPcmThatDecodeAndFitIn2MB) {
    const auto& api = testsupport::loadRealNative();
    uintmax_t total = 0;
    for (const char* id : {"assets/bgm/bgm.wav", "assets/bgm/news.wav", "assets/bgm/love.wav"}) {
        const std::string bytes = content::readAsset(id);
        total += bytes.size();
        Wav wav;
        ASSERT_TRUE(readWav(bytes, wav)) << id;
        EXPECT_EQ(wav.format, 1) << id << " is not PCM";
        EXPECT_EQ(wav.bits, 16) << id;
        EXPECT_GE(wav.channels, 1) << id;
        EXPECT_FALSE(wav.samples.empty()) << id;
        const std::unique_ptr<lime_audio, AudioFree> sound(
            api.lime_audio_decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        ASSERT_NE(sound, nullptr) << id;
        EXPECT_GT(api.lime_audio_duration_ms(sound.get()), 0.0) << id;
    }
    EXPECT_LT(total, 2u * 1024 * 1024);
}

// Played 999999 times in a row, the music's last sample runs into its first: a jump there larger
// than the steps of the music just before and after the seam is heard as a click at every pass.
TEST_F(ShippedMedia, MusicLoopsWithoutAJumpAtItsSeam) {
    Wav wav;
    ASSERT_TRUE(readWav(content::readAsset("assets/bgm/bgm.wav"), wav));
    ASSERT_GE(wav.channels, 1);
    const size_t channels = wav.channels, frames = wav.samples.size() / channels, near = 64;
    ASSERT_GT(frames, 2 * near);
    const auto at = [&](size_t frame, size_t c) { return int{wav.samples[frame * channels + c]}; };
    for (size_t c = 0; c < channels; ++c) {
        int localStep = 1;
        for (size_t f = 1; f < near; ++f)
            localStep = std::max({localStep, std::abs(at(f, c) - at(f - 1, c)),
                                  std::abs(at(frames - f, c) - at(frames - f - 1, c))});
        EXPECT_LE(std::abs(at(0, c) - at(frames - 1, c)), 2 * localStep) << "channel " << c;
    }
}

} // namespace

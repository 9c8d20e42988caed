// Picture decoding through the real module: exact PNG pixels, JPEG colours, and damaged or
// foreign data refused without a crash.
#include "NativeTestFiles.hpp"
#include "support/RealNative.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using nativetest::Bytes;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

std::optional<Picture> decode(const Bytes& data) {
    const auto& api = testsupport::loadRealNative();
    Picture picture;
    uint32_t* pixels = nullptr;
    if (!api.lime_image_decode(data.data(), data.size(), &picture.width, &picture.height, &pixels)) return std::nullopt;
    picture.pixels.assign(pixels, pixels + picture.width * picture.height);
    api.lime_image_free(pixels);
    return picture;
}

void expectNear(uint32_t actual, uint32_t expected, int tolerance, const char* what) {
    for (int shift : {0, 8, 16, 24}) {
        const int a = static_cast<int>(actual >> shift & 0xFF), e = static_cast<int>(expected >> shift & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance) << what << std::hex << ": 0x" << actual << " vs 0x" << expected;
    }
}

TEST(ImageDecode, PngGivesExactStraightAlphaPixels) {
    const std::optional<Picture> rgba = decode(nativetest::readFile(nativetest::fixture("rgba_4x3.png")));
    ASSERT_TRUE(rgba);
    ASSERT_EQ(rgba->width, 4);
    ASSERT_EQ(rgba->height, 3);
    const std::vector<uint32_t> expected = {
        0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, //
        0x00000000, 0xFF000000, 0xFF808080, 0x40FFFF00, //
        0xFF00FFFF, 0xFFFF00FF, 0xFF123456, 0xC8FEDCBA,
    };
    EXPECT_EQ(rgba->pixels, expected);

    const std::optional<Picture> grey = decode(nativetest::readFile(nativetest::fixture("grey_2x2.png")));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->pixels, (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0xFF404040, 0xFFC0C0C0}));
}

TEST(ImageDecode, JpegBaselineAndProgressive) {
    for (const char* name : {"red_blue_16x8.jpg", "red_blue_16x8_progressive.jpg"}) {
        const std::optional<Picture> picture = decode(nativetest::readFile(nativetest::fixture(name)));
        ASSERT_TRUE(picture) << name;
        ASSERT_EQ(picture->width, 16) << name;
        ASSERT_EQ(picture->height, 8) << name;
        expectNear(picture->at(2, 4), 0xFFFF0000, 8, name);
        expectNear(picture->at(13, 4), 0xFF0000FF, 8, name);
    }
}

// A cut-off file fails, except a PNG that lost only what follows its pixel data.
TEST(ImageDecode, EveryTruncationFailsOrGivesTheWholePicture) {
    for (const char* name : {"rgba_4x3.png", "grey_2x2.png", "red_blue_16x8.jpg", "red_blue_16x8_progressive.jpg"}) {
        const Bytes data = nativetest::readFile(nativetest::fixture(name));
        const std::optional<Picture> whole = decode(data);
        ASSERT_TRUE(whole) << name;
        for (size_t keep = 0; keep < data.size(); ++keep) {
            const std::optional<Picture> cut = decode(nativetest::truncated(data, keep));
            if (!cut) continue;
            EXPECT_EQ(cut->pixels, whole->pixels) << name << " cut to " << keep;
            EXPECT_EQ(name[std::string(name).size() - 1], 'g') << name << " cut to " << keep << " decoded";
        }
    }
}

TEST(ImageDecode, ForeignOrDamagedDataIsRefused) {
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"noise", nativetest::noise(2048, 11)},
        {"jpeg start only", {0xFF, 0xD8, 0xFF}},
        {"png signature only", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}},
        {"bmp header", {'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0}},
        {"wav", nativetest::readFile(nativetest::fixture("square_100ms.wav"))},
    };
    for (const auto& c : cases) EXPECT_FALSE(decode(c.data)) << c.name;

    const auto& api = testsupport::loadRealNative();
    int width = -1, height = -1;
    uint32_t* pixels = nullptr;
    EXPECT_EQ(api.lime_image_decode(nullptr, 10, &width, &height, &pixels), 0);
    EXPECT_EQ(pixels, nullptr);
    api.lime_image_free(nullptr);
}

TEST(ImageDecode, ScrambledDataNeverCrashes) {
    for (const char* name : {"rgba_4x3.png", "red_blue_16x8.jpg", "red_blue_16x8_progressive.jpg"}) {
        const Bytes data = nativetest::readFile(nativetest::fixture(name));
        for (unsigned seed = 1; seed <= 32; ++seed) decode(nativetest::scrambled(data, seed));
    }
}

} // namespace

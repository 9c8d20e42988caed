// Picture decoding through the real module: exact PNG pixels of every kind, JPEG colours, and
// damaged, foreign or oversized data refused without a crash.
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

TEST(ImageDecode, PngOfEveryKindGivesExactStraightAlphaPixels) {
    const std::vector<uint32_t> rgba = {
        0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, //
        0x00000000, 0xFF000000, 0xFF808080, 0x40FFFF00, //
        0xFF00FFFF, 0xFFFF00FF, 0xFF123456, 0xC8FEDCBA,
    };
    const std::vector<uint32_t> grey = {0xFF000000, 0xFFFFFFFF, 0xFF404040, 0xFFC0C0C0};
    const struct {
        const char* name;
        int width, height;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"rgba_4x3.png", 4, 3, rgba},
        {"rgba_4x3_palette.png", 4, 3, rgba}, // 4-bit indices, alpha from tRNS
        {"rgba_4x3_16bit.png", 4, 3, rgba},
        {"rgba_4x3_interlaced.png", 4, 3, rgba},
        {"grey_2x2.png", 2, 2, grey},
        {"grey_2x2_16bit.png", 2, 2, grey},
        {"grey_alpha_2x2.png", 2, 2, {0xFF000000, 0x00FFFFFF, 0x80404040, 0x20C0C0C0}},
        {"rgb_key_2x2.png", 2, 2, {0x00102030, 0xFF102031, 0xFFFF0000, 0x00102030}}, // tRNS colour key
    };
    for (const auto& c : cases) {
        const std::optional<Picture> picture = decode(nativetest::readFile(nativetest::fixture(c.name)));
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->width, c.width) << c.name;
        EXPECT_EQ(picture->height, c.height) << c.name;
        EXPECT_EQ(picture->pixels, c.pixels) << c.name;
    }
}

TEST(ImageDecode, JpegBaselineProgressiveGreyAndCmyk) {
    const struct {
        const char* name;
        uint32_t left, right;
    } cases[] = {
        {"red_blue_16x8.jpg", 0xFFFF0000, 0xFF0000FF},
        {"red_blue_16x8_progressive.jpg", 0xFFFF0000, 0xFF0000FF},
        {"grey_16x8.jpg", 0xFF404040, 0xFFC0C0C0},
        {"cmyk_16x8.jpg", 0xFFFF0000, 0xFF0000FF},
    };
    for (const auto& c : cases) {
        const std::optional<Picture> picture = decode(nativetest::readFile(nativetest::fixture(c.name)));
        ASSERT_TRUE(picture) << c.name;
        ASSERT_EQ(picture->width, 16) << c.name;
        ASSERT_EQ(picture->height, 8) << c.name;
        expectNear(picture->at(2, 4), c.left, 8, c.name);
        expectNear(picture->at(13, 4), c.right, 8, c.name);
    }
}

// A cut-off file fails, except a PNG that lost only what follows its pixel data.
TEST(ImageDecode, EveryTruncationFailsOrGivesTheWholePicture) {
    for (const char* name : {"rgba_4x3.png", "grey_2x2.png", "rgba_4x3_palette.png", "rgba_4x3_interlaced.png",
                             "red_blue_16x8.jpg", "red_blue_16x8_progressive.jpg", "grey_16x8.jpg", "cmyk_16x8.jpg"}) {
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
    for (const char* name : {"rgba_4x3.png", "rgba_4x3_palette.png", "rgba_4x3_interlaced.png", "red_blue_16x8.jpg",
                             "red_blue_16x8_progressive.jpg", "cmyk_16x8.jpg"}) {
        const Bytes data = nativetest::readFile(nativetest::fixture(name));
        for (unsigned seed = 1; seed <= 32; ++seed) decode(nativetest::scrambled(data, seed));
    }
}

void putBigEndian(Bytes& data, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) data[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> 8 * (bytes - 1 - i));
}

// The JPEG with its frame header claiming another size (the scan data stays as it is).
Bytes withJpegSize(Bytes data, uint32_t width, uint32_t height) {
    size_t i = 2;
    while (data[i + 1] != 0xC0 && data[i + 1] != 0xC2) i += 2 + (static_cast<size_t>(data[i + 2]) << 8 | data[i + 3]);
    putBigEndian(data, i + 5, height, 2);
    putBigEndian(data, i + 7, width, 2);
    return data;
}

uint32_t crc32(const unsigned char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The PNG with its header chunk (always first) claiming another size, checksum mended.
Bytes withPngSize(Bytes data, uint32_t width, uint32_t height) {
    putBigEndian(data, 16, width, 4);
    putBigEndian(data, 20, height, 4);
    putBigEndian(data, 29, crc32(data.data() + 12, 17), 4);
    return data;
}

// A few header bytes must not make the decoder allocate a giant picture.
TEST(ImageDecode, HeadersClaimingAHugePictureAreRefused) {
    const Bytes jpeg = nativetest::readFile(nativetest::fixture("red_blue_16x8.jpg"));
    const Bytes progressive = nativetest::readFile(nativetest::fixture("red_blue_16x8_progressive.jpg"));
    const Bytes png = nativetest::readFile(nativetest::fixture("rgba_4x3.png"));
    // libjpeg fills in what the scan lacks, so a JPEG at the largest side still decodes.
    const std::optional<Picture> widest = decode(withJpegSize(jpeg, 16384, 8));
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->width, 16384);
    expectNear(widest->at(2, 4), 0xFFFF0000, 8, "widest");

    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"jpeg 16385 wide", withJpegSize(jpeg, 16385, 8)},
        {"jpeg 65535 high", withJpegSize(jpeg, 8, 65535)},
        {"jpeg 16384x16384", withJpegSize(jpeg, 16384, 16384)},
        {"progressive jpeg 16384x16384", withJpegSize(progressive, 16384, 16384)},
        {"png 16385 wide", withPngSize(png, 16385, 1)},
        {"png 8192x8193", withPngSize(png, 8192, 8193)},
        {"png 4294967295 wide", withPngSize(png, 0xFFFFFFFF, 1)},
    };
    for (const auto& c : cases) EXPECT_FALSE(decode(c.data)) << c.name;
}

} // namespace

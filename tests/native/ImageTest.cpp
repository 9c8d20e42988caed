// Picture decoding through the real module: exact PNG pixels of every kind, JPEG colours, and
// damaged, foreign or oversized data refused without a crash.
#include "NativeTestFiles.hpp"
#include "support/RealNative.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using nativetest::Bytes;

using Picture = testsupport::DecodedPicture;

// Hands the bytes to the real module's decoder. An empty Bytes goes as its data() pointer with
// size 0, which the "empty" cases below expect to be refused.
std::optional<Picture> decode(const Bytes& data) {
    return testsupport::decodeRealPicture(data.data(), data.size());
}

// The check and the decode agree on the data: what the check accepts decodes at the size it
// reports; what it refuses does not decode at the size the data might have had.
void expectCheckAgrees(const Bytes& data, int width, int height, const std::string& what) {
    // When the check refuses, width and height keep the caller's values, so the decode is tried at
    // the size the intact file had. For rgba_4x3.png cut to 10 bytes that is a 4×3 buffer of 12
    // pixels, and the decode must fail too.
    const auto& api = testsupport::loadRealNative();
    int checkedWidth = 0, checkedHeight = 0;
    const bool checked = api.lime_image_check(data.data(), data.size(), &checkedWidth, &checkedHeight) == 1;
    if (checked) width = checkedWidth, height = checkedHeight;
    // Multiplied as size_t so that sizes such as 16384 × 13 cannot overflow int.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    EXPECT_EQ(api.lime_image_decode_into(data.data(), data.size(), width, height, pixels.data()) == 1,
              checked)
        << what << (checked ? ": checked but does not decode" : ": refused by the check but decodes");
}

// Compares each of the four bytes on its own. 0xFFFE0102 against 0xFFFF0000 at tolerance 8 passes,
// the byte differences being 2, 1, 1 and 0.
void expectNear(uint32_t actual, uint32_t expected, int tolerance, const char* what) {
    for (int shift : {0, 8, 16, 24}) {
        const int a = static_cast<int>(actual >> shift & 0xFF),
                  e = static_cast<int>(expected >> shift & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance) << what << std::hex << ": 0x" << actual << " vs 0x" << expected;
    }
}

TEST(ImageDecode, PngOfEveryKindGivesExactStraightAlphaPixels) {
    // Alpha sits in the top byte. A half-transparent entry such as 0x80FFFFFF keeps full-strength
    // colour bytes, so the decode must give straight values, not premultiplied ones.
    const std::vector<uint32_t> rgba = {
        0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, //
        0x00000000, 0xFF000000, 0xFF808080, 0x40FFFF00, //
        0xFF00FFFF, 0xFFFF00FF, 0xFF123456, 0xC8FEDCBA,
    };
    const std::vector<uint32_t> grey = {0xFF000000, 0xFFFFFFFF, 0xFF404040, 0xFFC0C0C0};
    // All four encodings of the 4×3 picture must decode to the same twelve values, and both plain
    // greys to the same four.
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
    // ASSERT_TRUE stops the test at the first file that fails to decode. The pixel vectors are
    // then compared whole, size and every value, with no tolerance.
    for (const auto& c : cases) {
        const std::optional<Picture> picture = decode(nativetest::readFile(nativetest::fixture(c.name)));
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->width, c.width) << c.name;
        EXPECT_EQ(picture->height, c.height) << c.name;
        EXPECT_EQ(picture->pixels, c.pixels) << c.name;
    }
}

// JPEG is lossy, so only two pixels on the middle row are compared, each byte within 8. For the
// 21×13 files these are at(2, 6) and at(18, 6).
TEST(ImageDecode, JpegBaselineProgressiveGreyAndCmyk) {
    const struct {
        const char* name;
        int width, height;
        uint32_t left, right;
    } cases[] = {
        {"red_blue_16x8.jpg", 16, 8, 0xFFFF0000, 0xFF0000FF},
        {"red_blue_16x8_progressive.jpg", 16, 8, 0xFFFF0000, 0xFF0000FF},
        {"red_blue_21x13_420.jpg", 21, 13, 0xFFFF0000, 0xFF0000FF},
        {"red_blue_21x13_420_progressive.jpg", 21, 13, 0xFFFF0000, 0xFF0000FF},
        {"grey_16x8.jpg", 16, 8, 0xFF404040, 0xFFC0C0C0},
        {"cmyk_16x8.jpg", 16, 8, 0xFFFF0000, 0xFF0000FF},
    };
    for (const auto& c : cases) {
        const std::optional<Picture> picture = decode(nativetest::readFile(nativetest::fixture(c.name)));
        ASSERT_TRUE(picture) << c.name;
        ASSERT_EQ(picture->width, c.width) << c.name;
        ASSERT_EQ(picture->height, c.height) << c.name;
        expectNear(picture->at(2, c.height / 2), c.left, 8, c.name);
        expectNear(picture->at(c.width - 3, c.height / 2), c.right, 8, c.name);
    }
}

// A cut-off file fails, except a PNG that lost only what follows its pixel data.
TEST(ImageDecode, EveryTruncationFailsOrGivesTheWholePicture) {
    // Every prefix of each file, from 0 bytes up to one short of whole, goes through both the
    // check and the decode.
    for (const char* name :
         {"rgba_4x3.png", "grey_2x2.png", "rgba_4x3_palette.png", "rgba_4x3_interlaced.png",
          "red_blue_16x8.jpg", "red_blue_16x8_progressive.jpg", "grey_16x8.jpg", "cmyk_16x8.jpg"}) {
        const Bytes data = nativetest::readFile(nativetest::fixture(name));
        const std::optional<Picture> whole = decode(data);
        ASSERT_TRUE(whole) << name;
        for (size_t keep = 0; keep < data.size(); ++keep) {
            expectCheckAgrees(nativetest::truncated(data, keep), whole->width, whole->height,
                              std::string(name) + " cut to " + std::to_string(keep));
            const std::optional<Picture> cut = decode(nativetest::truncated(data, keep));
            // A prefix that still decodes must give exactly the whole picture's pixels, never a
            // partial picture.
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
        {"bmp header", {'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,  0x28,
                        0,   0,   0,    1, 0, 0, 0, 1, 0, 0, 0,    1, 0, 24, 0}},
        {"wav", nativetest::readFile(nativetest::fixture("square_100ms.wav"))},
    };
    // Each of these must fail to decode: empty data, 2048 bytes of noise, bare format signatures,
    // a bitmap header and a sound file.
    for (const auto& c : cases) EXPECT_FALSE(decode(c.data)) << c.name;

    // Checks the raw calls' arguments. A null data pointer with nonzero size, a null size output,
    // a null pixel buffer and negative sizes must each return 0; pixels has room for a 4×3
    // picture.
    const auto& api = testsupport::loadRealNative();
    const Bytes png = nativetest::readFile(nativetest::fixture("rgba_4x3.png"));
    int width = -1, height = -1;
    uint32_t pixels[12] = {};
    EXPECT_EQ(api.lime_image_check(nullptr, 10, &width, &height), 0);
    EXPECT_EQ(api.lime_image_check(png.data(), png.size(), nullptr, &height), 0);
    EXPECT_EQ(api.lime_image_decode_into(nullptr, 10, 4, 3, pixels), 0);
    EXPECT_EQ(api.lime_image_decode_into(png.data(), png.size(), 4, 3, nullptr), 0);
    EXPECT_EQ(api.lime_image_decode_into(png.data(), png.size(), -4, -3, pixels), 0);
}

TEST(ImageDecode, ScrambledDataNeverCrashes) {
    // Each scrambled copy has its middle half overwritten by noise. For 32 seeds per file the
    // check and the decode must still agree, and a crash would end the whole test binary.
    for (const char* name : {"rgba_4x3.png", "rgba_4x3_palette.png", "rgba_4x3_interlaced.png",
                             "red_blue_16x8.jpg", "red_blue_16x8_progressive.jpg", "cmyk_16x8.jpg"}) {
        const Bytes data = nativetest::readFile(nativetest::fixture(name));
        const std::optional<Picture> whole = decode(data);
        ASSERT_TRUE(whole) << name;
        for (unsigned seed = 1; seed <= 32; ++seed)
            expectCheckAgrees(nativetest::scrambled(data, seed), whole->width, whole->height,
                              std::string(name) + " scrambled " + std::to_string(seed));
    }
}

// Writes the low `bytes` bytes of value, most significant first. For example, 16385 = 0x4001 with
// bytes 2 gives 0x40 then 0x01.
void putBigEndian(Bytes& data, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        data[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> 8 * (bytes - 1 - i));
}

// The JPEG with its frame header claiming another size (the scan data stays as it is).
Bytes withJpegSize(Bytes data, uint32_t width, uint32_t height) {
    // Walks JPEG segments from just past the two start bytes. data[i] is 0xFF, data[i + 1] is the
    // marker, and the next two bytes are a big-endian length that counts themselves, so the next
    // segment starts at i + 2 + length. Nothing bounds i, so the data must hold a 0xC0 or 0xC2
    // frame header.
    size_t i = 2;
    while (data[i + 1] != 0xC0 && data[i + 1] != 0xC2)
        i += 2 + (static_cast<size_t>(data[i + 2]) << 8 | data[i + 3]);
    // In the frame header, after the length (2 bytes) and precision (1 byte), height sits at i + 5
    // and width at i + 7, two bytes each.
    putBigEndian(data, i + 5, height, 2);
    putBigEndian(data, i + 7, width, 2);
    return data;
}

// Bitwise CRC-32 as PNG chunks use it: start at all ones, use the reflected polynomial 0xEDB88320,
// and invert at the end. 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so
// the polynomial is XORed in only then.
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
    // IHDR follows the 8-byte signature, with its type at 12 and its data at 16: width first,
    // height at 20. The checksum at 29 covers the 17 type and data bytes from 12, so the file is
    // refused for its size, not for a bad checksum.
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
    // The leftmost samples must keep the scan's red within tolerance 8, although the frame now
    // claims 16384 columns.
    expectNear(widest->at(2, 4), 0xFFFF0000, 8, "widest");

    // Each case crosses one limit: a side of 16385, a height of 65535, 16384 on both sides, or
    // 8192 × 8193 = 67,117,056 pixels, one row more than 8192 × 8192. All must be refused.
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

// The JPEG with bytes of its first scan's entropy-coded data changed (never into or from 0xFF, so
// the markers stay where they are).
Bytes withDamagedScan(Bytes data, unsigned seed) {
    // Uses the same segment walk as withJpegSize, this time to the 0xDA start-of-scan marker.
    // start is the first byte after the scan header and end is the first 0xFF after it, so the
    // range holds no 0xFF byte.
    size_t i = 2;
    while (data[i + 1] != 0xDA) i += 2 + (static_cast<size_t>(data[i + 2]) << 8 | data[i + 3]);
    const size_t start = i + 2 + (static_cast<size_t>(data[i + 2]) << 8 | data[i + 3]);
    size_t end = start;
    while (data[end] != 0xFF) ++end; // a stuffed 0xFF 0x00 or the next marker
    const Bytes junk = nativetest::noise(data.size(), seed);
    for (size_t at = start; at < end; at += 3) {
        // OR-ing 1 keeps the XOR mask nonzero, so each third byte really changes: 0x3C with junk
        // 0x42 becomes 0x3C ^ 0x43 = 0x7F. A result of 0xFF is left out so that no marker is made.
        const auto changed = static_cast<unsigned char>(data[at] ^ (junk[at] | 1));
        if (changed != 0xFF) data[at] = changed;
    }
    return data;
}

// The check accepts exactly what decodes, at the size it decodes at, and a decode into a picture
// of another size fails.
TEST(ImageCheck, AcceptsExactlyWhatDecodesAndReportsItsSize) {
    const auto file = [](const char* name) { return nativetest::readFile(nativetest::fixture(name)); };
    const Bytes jpeg = file("red_blue_16x8.jpg"), progressive = file("red_blue_16x8_progressive.jpg");
    const Bytes png = file("rgba_4x3.png");
    const struct {
        std::string name;
        Bytes data;
        int width, height; // 0: refused
    } cases[] = {
        {"baseline jpeg", jpeg, 16, 8},
        {"progressive jpeg", progressive, 16, 8},
        {"4:2:0 jpeg", file("red_blue_21x13_420.jpg"), 21, 13},
        {"4:2:0 progressive jpeg", file("red_blue_21x13_420_progressive.jpg"), 21, 13},
        {"grey jpeg", file("grey_16x8.jpg"), 16, 8},
        {"cmyk jpeg", file("cmyk_16x8.jpg"), 16, 8},
        // libjpeg takes damaged entropy data with a warning: the decode gives a wrong picture.
        {"jpeg with damaged entropy data", withDamagedScan(jpeg, 3), 16, 8},
        {"progressive jpeg with damaged entropy data", withDamagedScan(progressive, 5), 16, 8},
        {"4:2:0 jpeg at 16384 wide", withJpegSize(file("red_blue_21x13_420.jpg"), 16384, 13), 16384, 13},
        {"cut-off jpeg", nativetest::truncated(jpeg, jpeg.size() - 20), 0, 0},
        {"cut-off progressive jpeg", nativetest::truncated(progressive, progressive.size() / 2), 0, 0},
        {"jpeg 16384x16384", withJpegSize(jpeg, 16384, 16384), 0, 0},
        {"rgba png", png, 4, 3},
        {"palette png", file("rgba_4x3_palette.png"), 4, 3},
        {"colour-key png", file("rgb_key_2x2.png"), 2, 2},
        {"interlaced png", file("rgba_4x3_interlaced.png"), 4, 3},
        {"16-bit png", file("rgba_4x3_16bit.png"), 4, 3},
        {"16-bit grey png", file("grey_2x2_16bit.png"), 2, 2},
        {"grey-alpha png", file("grey_alpha_2x2.png"), 2, 2},
        {"truncated png", nativetest::truncated(png, png.size() / 2), 0, 0},
        {"truncated interlaced png", nativetest::truncated(file("rgba_4x3_interlaced.png"), 70), 0, 0},
        {"png 8192x8193", withPngSize(png, 8192, 8193), 0, 0},
        {"garbage", nativetest::noise(4096, 7), 0, 0},
        {"empty", {}, 0, 0},
    };
    const auto& api = testsupport::loadRealNative();
    for (const auto& c : cases) {
        int width = 0, height = 0;
        const bool checked = api.lime_image_check(c.data.data(), c.data.size(), &width, &height) == 1;
        // A case listed with width 0 is one the check must refuse. An accepted one must report
        // exactly its listed size.
        EXPECT_EQ(checked, c.width > 0) << c.name;
        if (checked) {
            EXPECT_EQ(width, c.width) << c.name;
            EXPECT_EQ(height, c.height) << c.name;
        }
        const int w = c.width > 0 ? c.width : 16, h = c.height > 0 ? c.height : 8;
        // Sized (w + 1) × (h + 1) so that the larger tries below, (w + 1) × h and w × (h + 1), fit
        // in the buffer.
        std::vector<uint32_t> pixels(static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1));
        EXPECT_EQ(api.lime_image_decode_into(c.data.data(), c.data.size(), w, h, pixels.data()),
                  checked ? 1 : 0)
            << c.name;
        // The decode succeeds only at the exact size. For the 4×3 PNG, tries at 5×3, 4×4 and 3×3
        // must each return 0, even though the check accepts that data.
        for (const auto& [otherWidth, otherHeight] :
             {std::pair{w + 1, h}, std::pair{w, h + 1}, std::pair{w - 1, h}})
            EXPECT_EQ(api.lime_image_decode_into(c.data.data(), c.data.size(), otherWidth, otherHeight,
                                                 pixels.data()),
                      0)
                << c.name << " into " << otherWidth << "x" << otherHeight;
    }
}

} // namespace

// Fonts through the real module: metrics, line metrics, glyphs for Latin and Japanese, damaged
// data and faces without a Unicode map, and the system fonts for a family and for a code point.
#include "NativeTestFiles.hpp"
#include "lime/TempAssets.hpp"
#include "support/RealNative.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using nativetest::Bytes;

// The bytes as a file in a folder of its own, removed with it.
struct TempFile {
    // The body runs after both members are built, so dir exists and path already names font.bin
    // inside it.
    explicit TempFile(const Bytes& data) { dir.write("font.bin", std::string(data.begin(), data.end())); }
    testsupport::TempAssets dir;
    // Built from dir, so it must stay declared after dir.
    const std::string path = dir.path("font.bin");
};

#ifdef _WIN32
// Windows has no list of a process's open files to count, but a file the module still holds
// (opened without delete sharing, as fopen does) cannot be removed.
bool leftOpen(const TempFile& file) {
    // The error_code overload does not throw; remove returns false when the file could not be
    // removed, read here as still held open.
    std::error_code error;
    return !std::filesystem::remove(file.path, error);
}
#else
// One entry per open descriptor of this process; the iterator holds one of its own while counting,
// the same on each call, so counts taken before and after still compare equal.
size_t openFiles() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}
#endif

// An installed system font; FontTest's SetUp fails with an install hint when it cannot be opened.
const char* const kMincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";

struct FontCloser {
    void operator()(lime_font* font) const { testsupport::loadRealNative().lime_font_close(font); }
};
using FontPtr = std::unique_ptr<lime_font, FontCloser>;

class FontTest : public ::testing::Test {
protected:
    const lime::system::NativeApi& api = testsupport::loadRealNative();
    FontPtr font{api.lime_font_open_file(kMincho)};

    void SetUp() override { ASSERT_NE(font, nullptr) << "fonts-ipafont-mincho must be installed"; }

    // EXPECT_EQ records a failure but does not stop: the glyph is still returned, zeroed apart
    // from what the call wrote.
    lime_glyph glyph(uint32_t codepoint, int size) {
        lime_glyph g{};
        EXPECT_EQ(api.lime_font_render_glyph(font.get(), codepoint, size, &g), 1) << codepoint;
        return g;
    }
    // pitch bytes per row times height rows, e.g. pitch 20 and height 24 copies 480 bytes; a null
    // coverage gives an empty vector.
    static Bytes coverage(const lime_glyph& g) {
        return g.coverage ? Bytes(g.coverage, g.coverage + g.pitch * g.height) : Bytes{};
    }
};

// The values are in font units, not pixels: the face's em is 2048 units, and the ascender is more
// than half of it.
TEST_F(FontTest, MetricsAreTheFacesDesignUnits) {
    lime_font_metrics m{};
    api.lime_font_get_metrics(font.get(), &m);
    EXPECT_EQ(m.units_per_em, 2048);
    EXPECT_GT(m.ascender, m.units_per_em / 2);
    EXPECT_LT(m.descender, 0);
    EXPECT_GE(m.height, m.ascender - m.descender);
    EXPECT_GT(m.num_glyphs, 10000);
    EXPECT_LT(m.underline_position, 0);
    EXPECT_GT(m.underline_thickness, 0);
    EXPECT_STREQ(api.lime_font_get_family(font.get()), "IPAMincho");
}

// Expected pixels are design units times size over units_per_em, within one pixel: an ascender of
// 1024 units at size 12 would give 6; the descender is negative, so it is negated to compare with
// the positive descent.
TEST_F(FontTest, LineMetricsScaleWithThePixelSize) {
    lime_font_metrics m{};
    api.lime_font_get_metrics(font.get(), &m);
    for (int size : {12, 20, 48}) {
        int ascent = 0, descent = 0, lineHeight = 0;
        api.lime_font_get_line_metrics(font.get(), size, &ascent, &descent, &lineHeight);
        EXPECT_NEAR(ascent, m.ascender * size / double(m.units_per_em), 1.0) << size;
        EXPECT_NEAR(descent, -m.descender * size / double(m.units_per_em), 1.0) << size;
        EXPECT_GE(lineHeight, ascent + descent - 1) << size;
    }
}

// bearing_y is the top above the baseline and height the bitmap's height, so their difference is
// the bottom's height above the baseline: 23 and 23 give 0, on the baseline.
TEST_F(FontTest, LatinGlyphsSitOnTheBaseline) {
    const lime_glyph a = glyph('A', 32);
    EXPECT_GT(a.width, 10);
    EXPECT_GE(a.bearing_y - a.height, 0); // bottom at or a little above the baseline
    EXPECT_LE(a.bearing_y - a.height, 3);
    EXPECT_GT(a.bearing_y, 16);
    EXPECT_GT(a.advance, 15.0);
    EXPECT_LT(a.advance, 32.0);
    const Bytes cov = coverage(a);
    EXPECT_EQ(*std::max_element(cov.begin(), cov.end()), 255);
    EXPECT_EQ(*std::min_element(cov.begin(), cov.end()), 0);

    const lime_glyph g = glyph('g', 32);
    EXPECT_GE(g.height - g.bearing_y, 3); // reaches below the baseline
}

// Full width means the advance equals the pixel size, 32 within 0.5, and the glyph has more than
// 30 pixels above half coverage.
TEST_F(FontTest, JapaneseGlyphsAreFullWidth) {
    for (uint32_t codepoint : {0x3042u /* hiragana a */, 0x6F22u /* kanji kan */}) {
        const lime_glyph g = glyph(codepoint, 32);
        EXPECT_NEAR(g.advance, 32.0, 0.5) << codepoint;
        EXPECT_GT(g.width, 16) << codepoint;
        EXPECT_GT(g.height, 16) << codepoint;
        const Bytes cov = coverage(g);
        EXPECT_GT(std::count_if(cov.begin(), cov.end(), [](unsigned char c) { return c > 128; }), 30);
    }
}

// A space has an advance but no inked pixel; a code point the face lacks and a size of 0 both make
// render_glyph return 0.
TEST_F(FontTest, BlankAndMissingGlyphs) {
    const lime_glyph space = glyph(' ', 20);
    EXPECT_GT(space.advance, 3.0);
    const Bytes cov = coverage(space);
    EXPECT_TRUE(std::all_of(cov.begin(), cov.end(), [](unsigned char c) { return c == 0; }));

    lime_glyph missing{};
    EXPECT_EQ(api.lime_font_render_glyph(font.get(), 0x1F600, 20, &missing), 0);
    EXPECT_EQ(api.lime_font_render_glyph(font.get(), 'A', 0, &missing), 0);
}

// Rendering at 40 between two renders at 16 must leave the second 16 byte for byte equal to the
// first, so a size change leaves nothing behind.
TEST_F(FontTest, SwitchingSizesGivesTheSameGlyphs) {
    const Bytes small = coverage(glyph(0x3042, 16));
    const lime_glyph large = glyph(0x3042, 40);
    const lime_glyph again = glyph(0x3042, 16);
    EXPECT_GT(large.width, again.width);
    EXPECT_EQ(coverage(again), small);
}

// After opening, the caller's bytes are zeroed and released; the glyph and family still match
// those of the same font opened from its file.
TEST_F(FontTest, MemoryFontOutlivesTheCallersBuffer) {
    Bytes data = nativetest::readFile(kMincho);
    FontPtr fromMemory{api.lime_font_open_memory(data.data(), data.size())};
    ASSERT_NE(fromMemory, nullptr);
    std::fill(data.begin(), data.end(), 0);
    data.clear();
    data.shrink_to_fit();
    lime_glyph g{};
    ASSERT_EQ(api.lime_font_render_glyph(fromMemory.get(), 0x6F22, 24, &g), 1);
    EXPECT_EQ(coverage(g), coverage(glyph(0x6F22, 24)));
    EXPECT_STREQ(api.lime_font_get_family(fromMemory.get()), "IPAMincho");
}

// Each input is tried from memory and from a file with the same bytes, and close is called on
// whatever came back.
TEST(FontDamage, DataThatIsNoFontOpensNothing) {
    const auto& api = testsupport::loadRealNative();
    const Bytes font = nativetest::readFile(kMincho);
    ASSERT_FALSE(font.empty());
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"noise", nativetest::noise(4096, 7)},
        {"header only", nativetest::truncated(font, 12)},
        {"table directory only", nativetest::truncated(font, 300)},
        {"png bytes", nativetest::readFile(nativetest::fixture("rgba_4x3.png"))},
    };
#ifndef _WIN32
    // Each TempFile is removed at the end of its iteration, so the descriptor count after the loop
    // must equal this one.
    const size_t before = openFiles();
#endif
    for (const auto& c : cases) {
        lime_font* opened = api.lime_font_open_memory(c.data.data(), c.data.size());
        EXPECT_EQ(opened, nullptr) << c.name;
        api.lime_font_close(opened);
        const TempFile file(c.data);
        opened = api.lime_font_open_file(file.path.c_str());
        EXPECT_EQ(opened, nullptr) << c.name << " in a file";
        api.lime_font_close(opened);
#ifdef _WIN32
        EXPECT_FALSE(leftOpen(file)) << c.name << ": a file that is no font was left open";
#endif
    }
#ifndef _WIN32
    EXPECT_EQ(openFiles(), before) << "a file that is no font was left open";
#endif
    EXPECT_EQ(api.lime_font_open_file("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(api.lime_font_open_file(nullptr), nullptr);
}

// A font path that names no regular file opens nothing, at once: a named pipe's plain open would
// wait for a writer without end, and a device would be read without end.
TEST(FontDamage, WhatIsNoRegularFileOpensNothingWithoutWaiting) {
    const auto& api = testsupport::loadRealNative();
    testsupport::TempAssets dir;
    std::filesystem::create_directories(dir.path("folder.otf"));
    std::vector<std::string> paths{dir.path("folder.otf")};
#ifndef _WIN32
    // The pipe has no writer, so a plain open of it would block and hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(dir.path("pipe.otf").c_str(), 0600), 0);
    paths.push_back(dir.path("pipe.otf"));
    paths.push_back("/dev/zero");
#endif
    for (const std::string& path : paths) {
        lime_font* opened = api.lime_font_open_file(path.c_str());
        EXPECT_EQ(opened, nullptr) << path;
        api.lime_font_close(opened);
    }
}

// Reads bytes as a big-endian number: 0x00 then 0x12 give 18; .at throws rather than read past the
// end.
uint32_t bigEndian(const Bytes& data, size_t at, size_t bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i) value = value << 8 | data.at(at + i);
    return value;
}

// The TrueType font with every character map relabelled as a symbol map (platform 3, encoding 0):
// the glyphs all there, none reachable by code point.
Bytes withSymbolMapsOnly(Bytes font) {
    // The sfnt header keeps its table count at offset 4; the table records start at 12, 16 bytes
    // each, with the tag first and the table's offset at +8.
    const uint32_t tables = bigEndian(font, 4, 2);
    for (uint32_t t = 0; t < tables; ++t) {
        const size_t record = 12 + 16 * t;
        if (std::string(font.begin() + record, font.begin() + record + 4) != "cmap") continue;
        const size_t cmap = bigEndian(font, record + 8, 4);
        // The cmap table holds its record count at +2 and its encoding records from +4, 8 bytes
        // each; the first four bytes of each, platform and encoding, are set to 3 and 0.
        for (uint32_t m = 0; m < bigEndian(font, cmap + 2, 2); ++m) {
            const size_t encoding = cmap + 4 + 8 * m;
            font.at(encoding) = 0, font.at(encoding + 1) = 3, font.at(encoding + 2) = 0,
            font.at(encoding + 3) = 0;
        }
        return font;
    }
    // No cmap table: empty, which the caller's ASSERT reports.
    return {};
}

TEST(FontDamage, AFaceWithoutAUnicodeMapIsRefused) {
    const auto& api = testsupport::loadRealNative();
    const Bytes symbolOnly = withSymbolMapsOnly(nativetest::readFile(kMincho));
    ASSERT_FALSE(symbolOnly.empty());
    const TempFile file(symbolOnly);
    for (lime_font* opened : {api.lime_font_open_memory(symbolOnly.data(), symbolOnly.size()),
                              api.lime_font_open_file(file.path.c_str())}) {
        EXPECT_EQ(opened, nullptr);
        api.lime_font_close(opened);
    }
#ifdef _WIN32
    EXPECT_FALSE(leftOpen(file)) << "a refused face was left open";
#endif
}

// Half the file, and the whole file with scrambled bytes: render results are ignored, only that
// each call returns.
TEST(FontDamage, TruncatedOrScrambledFontNeverCrashesGlyphs) {
    const auto& api = testsupport::loadRealNative();
    const Bytes font = nativetest::readFile(kMincho);
    for (const Bytes& data : {nativetest::truncated(font, font.size() / 2), nativetest::scrambled(font, 3)}) {
        const TempFile file(data);
        FontPtr fromMemory{api.lime_font_open_memory(data.data(), data.size())},
            fromFile{api.lime_font_open_file(file.path.c_str())};
        for (lime_font* damaged : {fromMemory.get(), fromFile.get()}) {
            if (!damaged) continue; // refusing it is fine too
            lime_glyph g{};
            for (uint32_t codepoint : {0x41u, 0x3042u, 0x6F22u, 0x9F8Du})
                api.lime_font_render_glyph(damaged, codepoint, 24, &g);
        }
    }
}

// Every family, unknown and empty included, gets a path that exists, with the returned length
// equal to the text's length; the path for IPAMincho opens a face of that family.
TEST(FontFallback, FindsAnExistingSystemFontFile) {
    const auto& api = testsupport::loadRealNative();
    for (const char* family : {"serif", "IPAMincho", "No Such Family Anywhere", ""}) {
        char path[1024] = {};
        const int length = api.lime_font_find_fallback(family, path, sizeof path);
        ASSERT_GT(length, 0) << family;
        EXPECT_EQ(length, static_cast<int>(std::string(path).size()));
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
    char path[1024] = {};
    ASSERT_GT(api.lime_font_find_fallback("IPAMincho", path, sizeof path), 0);
    FontPtr found{api.lime_font_open_file(path)};
    ASSERT_NE(found, nullptr) << path;
    EXPECT_STREQ(api.lime_font_get_family(found.get()), "IPAMincho") << path;
}

// With four bytes, too few for the path found, and with no buffer at all, the result is 0 rather
// than a cut path.
TEST(FontFallback, APathThatDoesNotFitIsNotCut) {
    const auto& api = testsupport::loadRealNative();
    char path[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(api.lime_font_find_fallback("serif", path, sizeof path), 0);
    EXPECT_EQ(api.lime_font_find_fallback("serif", nullptr, 0), 0);
    EXPECT_EQ(api.lime_font_find_for_char('A', path, sizeof path), 0);
    EXPECT_EQ(api.lime_font_find_for_char('A', nullptr, 0), 0);
}

// The font file the module names for a code point, opened: it draws that code point.
TEST(FontForChar, NamesAFontThatDrawsTheCodePoint) {
    const auto& api = testsupport::loadRealNative();
    const struct {
        uint32_t codepoint;
        const char* what;
    } cases[] = {
        {'A', "Latin"},
        {0x00E9, "Latin with an accent"},
        {0x3042, "hiragana, which DejaVu lacks"},
        {0x6F22, "a kanji"},
    };
    // Each named file must open and render the code point with a bitmap of nonzero area, not
    // merely claim to cover it.
    for (const auto& c : cases) {
        char path[4096] = {};
        const int length = api.lime_font_find_for_char(c.codepoint, path, sizeof path);
        ASSERT_GT(length, 0) << c.what;
        EXPECT_EQ(length, static_cast<int>(std::string(path).size())) << c.what;
        FontPtr found{api.lime_font_open_file(path)};
        ASSERT_NE(found, nullptr) << c.what << ": " << path;
        lime_glyph glyph{};
        EXPECT_EQ(api.lime_font_render_glyph(found.get(), c.codepoint, 24, &glyph), 1)
            << c.what << ": " << path;
        EXPECT_GT(glyph.width * glyph.height, 0) << c.what << ": " << path;
    }
}

TEST(FontForChar, NamesNothingForACodePointNoFontHas) {
    const auto& api = testsupport::loadRealNative();
    for (uint32_t codepoint : {0x10FFFDu /* the last private use code point */, 0x10FFFFu, 0xFFFFFFFFu}) {
        // The buffer starts as "x" so that a failure message shows whatever the call wrote; each
        // code point must give 0.
        char path[4096] = {'x'};
        EXPECT_EQ(api.lime_font_find_for_char(codepoint, path, sizeof path), 0) << codepoint << ": " << path;
    }
}

} // namespace

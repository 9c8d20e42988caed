// Text fields drawn with the real native module and a real font (IPA Mincho): Japanese and Latin
// glyphs, screen-line breaks, the height rule and the right edge, read off the drawn pixels as
// bounding boxes of inked pixels.
#include "lime/text/SystemFont.hpp"
#include "openfl/text/Font.hpp"
#include "openfl/text/FontLookup.hpp"
#include "openfl/text/TextField.hpp"

#include "support/RealNative.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using openfl::text::TextField;
using openfl::text::TextFormat;

constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
constexpr int kFontSize = 22;

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; right < left when nothing is inked
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The inked pixels (alpha above a quarter) inside rows [fromRow, toRow).
Box inkBox(const lime::graphics::Image& image, int fromRow = 0, int toRow = 1 << 30) {
    Box box{image.width(), image.height(), -1, -1};
    for (int y = std::max(0, fromRow); y < std::min(toRow, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.getPixel32(x, y) >> 24) > 64) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

class PixelFixture : public ::testing::Test {
protected:
    // Each test starts with no font registered (see tests/support/TestMain.cpp).
    void SetUp() override {
        testsupport::loadRealNative();
        openfl::text::Font::registerFont(std::make_shared<openfl::text::Font>(
            openfl::text::Font::Preset{std::string("TestMincho"), std::string(kFontFile)}, std::nullopt));
    }

    static std::shared_ptr<TextField> field(double w, double h, const std::string& text) {
        auto f = std::make_shared<TextField>();
        f->setWidth(w);
        f->setHeight(h);
        f->setTextFormat(TextFormat("TestMincho", kFontSize, 0));
        f->setText(text);
        return f;
    }
    static int lineHeight() {
        return openfl::text::FontLookup::find("TestMincho")->glyphs(kFontSize).lineHeight();
    }
    // Row band of screen line i.
    static Box lineBox(TextField& f, int i) {
        const int top = 2 + i * lineHeight();
        return inkBox(f.image(), top, top + lineHeight());
    }
};

const std::string KANA = "\xE3\x81\x82"; // あ
const Box kKanaBox{4, 4, 21, 22};        // あ at size 22, pen at (2, 2 + ascent)
const Box kLatinBox{2, 5, 12, 20};       // A

Box shifted(Box b, int dx, int dy) { return {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy}; }
void expectBox(const Box& actual, const Box& expected, const std::string& what) {
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

TEST_F(PixelFixture, JapaneseAndLatinGlyphsRender) {
    expectBox(inkBox(field(60, 40, KANA)->image()), kKanaBox, "kana");
    expectBox(inkBox(field(60, 40, "A")->image()), kLatinBox, "latin");
    // Side by side: A follows at the kana's advance, on the same baseline.
    auto both = field(80, 40, KANA + "A");
    const int advance = static_cast<int>(
        openfl::text::FontLookup::find("TestMincho")->glyphs(kFontSize).glyph(U'\u3042').advance);
    EXPECT_EQ(advance, kFontSize);
    Box right = inkBox(both->image());
    EXPECT_EQ(right.right, kLatinBox.right + advance);
    EXPECT_EQ(right.left, kKanaBox.left);
}

TEST_F(PixelFixture, ColourIsTheFormatsLowBits) {
    auto f = field(60, 40, KANA);
    f->setTextFormat(TextFormat(std::nullopt, std::nullopt, static_cast<int32_t>(0xFFFF9900)));
    const lime::graphics::Image& image = f->image();
    int inked = 0;
    for (uint32_t p : image.pixels())
        if (p >> 24) {
            ASSERT_EQ(p & 0xFFFFFF, 0xFF9900u);
            ++inked;
        }
    EXPECT_GT(inked, 40);
}

TEST_F(PixelFixture, BreaksAtCrLfAndTheBreakTag) {
    auto f = field(200, 200, KANA + "\r" + KANA + "\n" + KANA + "<br>" + KANA);
    const int lh = lineHeight();
    for (int i = 0; i < 3; ++i)
        expectBox(lineBox(*f, i), shifted(kKanaBox, 0, i * lh), "line " + std::to_string(i));
    // The fourth line begins with "br>", the kana after it.
    Box fourth = lineBox(*f, 3);
    EXPECT_EQ(fourth.right, kKanaBox.right + 3 * kFontSize / 2);
    EXPECT_LT(fourth.left, 6);
    EXPECT_TRUE(lineBox(*f, 4).empty());
    // An empty screen line between two CRs.
    auto gap = field(200, 200, "A\r\rA");
    EXPECT_FALSE(lineBox(*gap, 0).empty());
    EXPECT_TRUE(lineBox(*gap, 1).empty());
    expectBox(lineBox(*gap, 2), shifted(kLatinBox, 0, 2 * lh), "after the gap");
}

TEST_F(PixelFixture, LinesShowWhileTheirBottomFitsTheHeightLessTwo) {
    const int lh = lineHeight();
    const std::string five = "A\rA\rA\rA\rA";
    for (int height : {4 + 3 * lh, 3 + 3 * lh}) {
        auto f = field(100, height, five);
        const int shown = height == 4 + 3 * lh ? 3 : 2;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(lineBox(*f, i).empty(), i >= shown) << "height " << height << " line " << i;
    }
    // The story field: 300 pixels high shows 13 lines.
    std::string many;
    for (int i = 0; i < 15; ++i) many += KANA + "\r";
    auto story = field(480, 300, many);
    EXPECT_EQ(inkBox(story->image()).bottom, kKanaBox.bottom + 12 * lh);
}

TEST_F(PixelFixture, FirstLineAlwaysShowsCutAtTheBox) {
    auto f = field(100, 12, "A\rA");
    Box b = inkBox(f->image());
    EXPECT_EQ(b.top, kLatinBox.top);
    EXPECT_EQ(b.bottom, 11);
    EXPECT_EQ(f->image().height(), 12);
}

TEST_F(PixelFixture, LineIsCutAtTheRightEdge) {
    std::string row;
    for (int i = 0; i < 8; ++i) row += KANA;
    auto f = field(100, 60, row);
    Box b = inkBox(f->image());
    EXPECT_GE(b.right, 96);
    EXPECT_LE(b.right, 99);
    EXPECT_TRUE(lineBox(*f, 1).empty()); // no wrapping
}

TEST_F(PixelFixture, TypingMatchesAFreshDrawing) {
    const std::string page = KANA + "A\r" + KANA + "<br>xy" + KANA;
    auto typed = field(200, 100, "");
    for (size_t i = 1; i <= page.size(); ++i) {
        typed->setText(page.substr(0, i));
        typed->image();
    }
    EXPECT_EQ(typed->image().pixels(), field(200, 100, page)->image().pixels());
}

// A font without Japanese: a kana is drawn from the installed font the module names for it, on
// the chosen font's baseline, and advances the pen by that glyph's advance. A code point no font
// has draws nothing and takes no room.
TEST_F(PixelFixture, ACodePointTheFontLacksIsDrawnFromAFontThatHasIt) {
    const std::string sansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const auto kanaFile = lime::text::SystemFont::fileWith(U'\u3042');
    ASSERT_TRUE(kanaFile.has_value()) << "fonts-ipafont-mincho must be installed";
    for (const auto& [family, file] : {std::pair{"TestSans", sansFile}, std::pair{"TestKana", *kanaFile}})
        openfl::text::Font::registerFont(std::make_shared<openfl::text::Font>(
            openfl::text::Font::Preset{std::string(family), file}, std::nullopt));
    const auto sans = openfl::text::FontLookup::find("TestSans");
    const auto kana = openfl::text::FontLookup::find("TestKana");
    ASSERT_TRUE(sans && kana);
    ASSERT_FALSE(sans->glyphs(kFontSize).glyph(U'\u3042').present) << sansFile << " has the kana";

    const auto drawn = [](const char* family, const std::string& text) {
        auto f = field(120, 40, text);
        f->setTextFormat(TextFormat(family, kFontSize, 0));
        return f;
    };
    const auto fromSans = drawn("TestSans", KANA), fromKana = drawn("TestKana", KANA);
    const Box sansBox = inkBox(fromSans->image()), kanaBox = inkBox(fromKana->image());
    ASSERT_FALSE(kanaBox.empty());
    const int lift = sans->glyphs(kFontSize).ascent() - kana->glyphs(kFontSize).ascent();
    expectBox(sansBox, shifted(kanaBox, 0, lift), "the kana on the sans font's baseline");
    for (int y = kanaBox.top; y <= kanaBox.bottom; ++y)
        for (int x = kanaBox.left; x <= kanaBox.right; ++x)
            ASSERT_EQ(fromSans->image().getPixel32(x, y + lift), fromKana->image().getPixel32(x, y))
                << "at " << x << ", " << y;

    const double latin = sans->glyphs(kFontSize).glyph(U'A').advance;
    const int kanaAt = static_cast<int>(std::lround(2 + latin)) - 2;
    EXPECT_EQ(inkBox(drawn("TestSans", "A" + KANA)->image()).right, sansBox.right + kanaAt);
    const std::string nowhere = "\xF4\x8F\xBF\xBD"; // U+10FFFD
    EXPECT_EQ(drawn("TestSans", "A" + nowhere + "A")->image().pixels(),
              drawn("TestSans", "AA")->image().pixels());
}

} // namespace

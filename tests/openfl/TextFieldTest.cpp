// Text fields on the fake native module, whose glyphs are solid boxes (size/2 wide, 0.8 × size
// high, advance size/2; line height 1.2 × size): the text and format contract, screen-line
// layout read off the drawn pixels, and drawing on when text only grows.
#include "openfl/text/TextField.hpp"
#include "openfl/LayerState.hpp"
#include "openfl/display/MovieClip.hpp"
#include "openfl/display/Stage.hpp"
#include "openfl/text/FontLookup.hpp"

#include "support/FakeNative.hpp"
#include "support/MediaWindow.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using openfl::text::TextField;
using openfl::text::TextFormat;

constexpr int kSize = 10; // glyph 5 × 8, line height 12
constexpr int kLineHeight = 12;
// glyphsPerLine divides inked columns by this width to count glyphs.
constexpr int kGlyphWidth = 5;

// LayerState is reset before and after every test so none inherits another's state. The fake
// module is given one fallback font file for the fields' "Any" family to draw with.
struct FieldFixture : ::testing::Test {
    testsupport::FakeNative fake;
    void SetUp() override {
        openfl::LayerState::reset();
        fake.setFallbackFont("/fonts/fallback.ttf");
        fake.addFontFile("/fonts/fallback.ttf", "Fallback");
    }
    void TearDown() override { openfl::LayerState::reset(); }

    // The stage is given the media's window by address. Members are destroyed in reverse order, so
    // the stage goes before the media it points into.
    struct OnStage {
        lime_window* window;
        std::shared_ptr<testsupport::MediaWindow> media;
        std::shared_ptr<openfl::display::Stage> stage;
    };
    // A fake window of the size with a white stage on it.
    static OnStage makeStage(int w, int h) {
        lime_window_config config{};
        config.width = w;
        config.height = h;
        lime_window* window = lime::system::native().lime_window_create(&config);
        auto media = std::make_shared<testsupport::MediaWindow>(window);
        return {window, media,
                std::make_shared<openfl::display::Stage>(&media->window, w, h, 0xFFFFFF, true)};
    }

    // Makes a w × h field in family "Any" at size 10, black unless a colour is given, with no text
    // yet.
    std::shared_ptr<TextField> makeField(double w, double h, int32_t colour = 0x000000) {
        auto field = std::make_shared<TextField>();
        field->setWidth(w);
        field->setHeight(h);
        field->setTextFormat(TextFormat("Any", kSize, colour));
        return field;
    }
};

// Inked columns in the band of each screen line, counted in whole glyph boxes.
std::vector<int> glyphsPerLine(const lime::graphics::Image& image) {
    // Bands start below the 2-pixel top margin, one every 12 rows. A column counts once if any
    // pixel in its band is inked, and trailing empty bands are dropped, so "" gives an empty list.
    std::vector<int> lines;
    for (int top = 2; top < image.height(); top += kLineHeight) {
        int inked = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y = top; y < std::min(top + kLineHeight, image.height()); ++y)
                if (image.getPixel32(x, y) >> 24) {
                    ++inked;
                    break;
                }
        // Rounds up to whole glyphs: 11 inked columns give (11 + 4) / 5 = 3.
        lines.push_back((inked + kGlyphWidth - 1) / kGlyphWidth);
    }
    while (!lines.empty() && lines.back() == 0) lines.pop_back();
    return lines;
}

TEST_F(FieldFixture, ScreenLinesBreakAtCrLfAndTheBreakTag) {
    const struct {
        const char* text;
        std::vector<int> glyphs;
    } cases[] = {
        {"AB\rCD\nE", {2, 2, 1}},
        {"A\r\rB", {1, 0, 1}}, // a CR after a CR leaves an empty line
        {"A\r\nB", {1, 0, 1}}, // CR and LF each break
        {"A<br>B", {1, 4}},    // only "<" breaks; "br>" starts the next line
        {"<br><br>", {0, 3, 3}},
        {"A<br", {4}},
        {"A<BR>B", {6}},
        {"A B", {3}}, // the blank takes its advance (inked: 2 boxes, 3 positions)
        {"", {}},
    };
    // "A<br>B" breaks at "<" and leaves "br>B", 4 glyphs. An unfinished "<br" or an upper-case
    // "<BR>" does not break.
    for (const auto& c : cases) {
        auto field = makeField(200, 200);
        field->setText(c.text);
        std::vector<int> lines = glyphsPerLine(field->image());
        // A blank leaves an unlinked gap, so counting inked columns would give 2 glyphs. Instead,
        // B is checked at x = 12 and the blank's position, x = 7, is checked empty.
        if (std::string(c.text) == "A B") {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(field->image().getPixel32(2 + 2 * kGlyphWidth, 5) >> 24,
                      255u); // B at the third position
            EXPECT_EQ(field->image().getPixel32(2 + kGlyphWidth, 5), 0u);
            continue;
        }
        EXPECT_EQ(lines, c.glyphs) << c.text;
    }
}

TEST_F(FieldFixture, LinesShowOnlyWhenTheirBottomFitsTheHeightLessTwo) {
    // Line i's bottom lies at 2 + 12 (i + 1); it shows when that is at most height - 2.
    const struct {
        double height;
        size_t lines;
    } cases[] = {{40, 3}, {39, 2}, {28, 2}, {27, 1}, {5, 1}, {1, 1}};
    // Height 40: 2 + 12(i + 1) ≤ 38 holds for i < 3, so 3 lines show. Height 39 allows only 37, so
    // 2 lines show.
    for (const auto& c : cases) {
        auto field = makeField(100, c.height);
        field->setText("A\rB\rC\rD\rE");
        const lime::graphics::Image& image = field->image();
        int inkedRows = 0;
        // Column 3 lies inside every glyph, so each full line adds 8 inked rows. Integer division
        // by 8 drops a line cut by the box.
        for (int y = 0; y < image.height(); ++y) inkedRows += image.getPixel32(3, y) >> 24 ? 1 : 0;
        const size_t fullLines = static_cast<size_t>(inkedRows) / 8;
        if (c.height >= 10) {
            EXPECT_EQ(fullLines, c.lines) << c.height;
        } else { // the first line always shows, cut at the box
            // Height 5 leaves 3 inked rows; height 1 leaves none.
            EXPECT_EQ(inkedRows, std::max(0, static_cast<int>(c.height) - 2)) << c.height;
        }
    }
}

// Glyph k spans columns 2 + 5k to 6 + 5k. The 20th (k = 19) starts at 97 and is cut at 99, and the
// 98 inked columns round up to 20.
TEST_F(FieldFixture, LineIsCutAtTheRightEdgeWithoutWrapping) {
    auto field = makeField(100, 60);
    field->setText(std::string(30, 'x'));
    const lime::graphics::Image& image = field->image();
    EXPECT_EQ(image.width(), 100);
    EXPECT_EQ(image.getPixel32(99, 5) >> 24, 255u);        // the 20th glyph, cut at column 99
    EXPECT_EQ(glyphsPerLine(image), std::vector<int>{20}); // no second line
}

TEST_F(FieldFixture, ColourComesFromTheLowBits) {
    // The high byte is ignored: 0x00 and 0x80 both draw opaque 0xFF336699. Pixels outside the
    // glyph stay fully transparent.
    for (int32_t colour : {0x336699, static_cast<int32_t>(0x00336699), static_cast<int32_t>(0x80336699)}) {
        auto field = makeField(40, 20, colour);
        field->setText("A");
        EXPECT_EQ(field->image().getPixel32(3, 5), 0xFF336699u) << std::hex << colour;
        EXPECT_EQ(field->image().getPixel32(30, 5), 0u);
    }
}

TEST_F(FieldFixture, TextReadsBackUnchangedAndEqualWritesChangeNothing) {
    auto field = makeField(100, 40);
    // Blanks, CR/LF, "<br>" and a tab must read back byte for byte.
    const std::string text = "  a\r\n b \r<br>\t";
    field->setText(text);
    EXPECT_EQ(field->text(), text);
    const uint64_t version = field->image().version();
    // Setting equal text leaves the image version and redraw count unchanged.
    field->setText(text);
    EXPECT_EQ(field->image().version(), version);
    EXPECT_EQ(field->renderer().fullRedraws(), 1);
}

// Typing byte by byte must end with exactly the pixels of a field drawn at once. Only completing a
// "<br>" or a cut-short byte sequence may force a redraw from the start.
TEST_F(FieldFixture, TypingDrawsOnAndMatchesAFreshDrawing) {
    const std::string typed = "AB\rC\xE3\x81\x82<br>D<b>E";
    auto field = makeField(120, 60);
    for (size_t i = 1; i <= typed.size(); ++i) {
        field->setText(typed.substr(0, i)); // byte by byte: cut-short sequences and "<br>" in pieces
        field->image();
    }
    auto fresh = makeField(120, 60);
    fresh->setText(typed);
    EXPECT_EQ(field->image().pixels(), fresh->image().pixels());
    // Redrawn from the start only when a "<br>" or a cut-short sequence was completed.
    EXPECT_EQ(field->renderer().fullRedraws(), 1 + 2 + 1);
}

// Shorter text, a new format and a new width each force a full redraw: 1 for "ABC" plus these 3
// gives 4.
TEST_F(FieldFixture, ReplacedTextOrFormatRedraws) {
    auto field = makeField(100, 40);
    field->setText("ABC");
    field->image();
    field->setText("AB");
    EXPECT_EQ(glyphsPerLine(field->image()), std::vector<int>{2});
    field->setTextFormat(TextFormat(std::nullopt, std::nullopt, 0xFF0000));
    EXPECT_EQ(field->image().getPixel32(3, 5), 0xFFFF0000u);
    field->setWidth(50);
    EXPECT_EQ(field->image().width(), 50);
    EXPECT_EQ(field->renderer().fullRedraws(), 4);
}

// setTextFormat and setDefaultTextFormat both merge. Only the fields a format sets replace the
// default's, so the font survives a colour-only change.
TEST_F(FieldFixture, FormatMergesIntoTheDefaultFormat) {
    TextField field;
    const TextFormat initial = field.defaultTextFormat();
    EXPECT_TRUE(initial.font && initial.size && initial.color);
    field.setTextFormat(TextFormat("HannariMincho", 22));
    TextFormat merged = field.defaultTextFormat();
    EXPECT_EQ(merged.font, "HannariMincho");
    EXPECT_EQ(merged.size, 22);
    EXPECT_EQ(merged.color, initial.color);
    field.setDefaultTextFormat(TextFormat(std::nullopt, std::nullopt, 0xFF9900));
    merged = field.defaultTextFormat();
    EXPECT_EQ(merged.font, "HannariMincho");
    EXPECT_EQ(merged.color, 0xFF9900);
}

TEST_F(FieldFixture, BoxTypeAndSelectable) {
    auto field = makeField(480, 300);
    field->setX(20);
    field->setY(340);
    EXPECT_EQ(field->width(), 480);
    EXPECT_EQ(field->height(), 300);
    // The box at x = 20 is 480 wide, so column 499 hits and column 500 misses.
    EXPECT_EQ(field->hitTestPoint(20 + 479, 340 + 299), field.get()); // the whole box takes hits, text or not
    EXPECT_EQ(field->hitTestPoint(20 + 480, 340), nullptr);
    EXPECT_EQ(field->type(), openfl::text::TextFieldType::DYNAMIC);
    field->setType(openfl::text::TextFieldType::INPUT);
    EXPECT_EQ(field->getFieldByName("type").toText(), "input");
    EXPECT_TRUE(field->selectable());
    field->setFieldByName("selectable", false);
    EXPECT_FALSE(field->selectable());
    field->setFieldByName("text", "by name");
    EXPECT_EQ(field->text(), "by name");
}

// The field at (20, 10) draws its glyph at (23, 15) black on the white stage, and the next glyph
// position shows only background. Redrawing unchanged text uploads nothing, and new text reuses
// the same texture.
TEST_F(FieldFixture, DrawsOnTheStageAtItsPlaceAndUploadsOnlyChanges) {
    const auto [window, media, stage] = makeStage(64, 48);
    auto field = makeField(40, 20);
    field->setX(20);
    field->setY(10);
    stage->rootClip()->addChild(field);
    field->setText("A");
    stage->drawFrame();
    uint32_t pixel = 0;
    ASSERT_EQ(lime::system::native().lime_render_read_pixels(window, 20 + 3, 10 + 5, 1, 1, &pixel), 1);
    EXPECT_EQ(pixel, 0xFF000000u);
    uint32_t background = 0;
    ASSERT_EQ(lime::system::native().lime_render_read_pixels(window, 60, 40, 1, 1, &background), 1);
    ASSERT_EQ(
        lime::system::native().lime_render_read_pixels(window, 20 + 3 + kGlyphWidth, 10 + 5, 1, 1, &pixel),
        1);
    EXPECT_EQ(pixel, background);
    ASSERT_EQ(fake.window(0).presented.size(), 1u);
    const int texture = fake.window(0).presented[0].texture;
    // Element 4 of the presented matrix carries the field's x of 20.
    EXPECT_EQ(fake.window(0).presented[0].matrix[4], 20);
    stage->drawFrame();
    EXPECT_EQ(fake.texture(texture)->uploads, 1); // unchanged text: no upload
    field->setText("AB");
    stage->drawFrame();
    EXPECT_EQ(fake.texture(texture)->uploads, 2);
    EXPECT_EQ(fake.texturesCreated(), 1);
}

// The picture is 2 + 12 × lines rows high, and an empty field holds no pixels. A second line is
// drawn on without a full redraw.
TEST_F(FieldFixture, ThePictureIsAsTallAsItsLinesAndGrowsOnTheStage) {
    const auto [window, media, stage] = makeStage(64, 64);
    auto field = makeField(40, 60);
    stage->rootClip()->addChild(field);
    stage->drawFrame();
    EXPECT_FALSE(field->image().hasPixels()); // nothing to draw, nothing held
    field->setText("A");
    EXPECT_EQ(field->image().width(), 40);
    EXPECT_EQ(field->image().height(), 2 + kLineHeight);
    stage->drawFrame();
    field->setText("A\rB"); // a second line: a taller picture, drawn on
    EXPECT_EQ(field->image().height(), 2 + 2 * kLineHeight);
    stage->drawFrame();
    uint32_t first = 0, second = 0;
    ASSERT_EQ(lime::system::native().lime_render_read_pixels(window, 3, 5, 1, 1, &first), 1);
    ASSERT_EQ(lime::system::native().lime_render_read_pixels(window, 3, 5 + kLineHeight, 1, 1, &second), 1);
    EXPECT_EQ(first, 0xFF000000u);
    EXPECT_EQ(second, 0xFF000000u);
    EXPECT_EQ(field->renderer().fullRedraws(), 1);
    // Replaced by one line: cleared in place, as tall as before, the same texture.
    const int textures = fake.texturesCreated();
    // One line replacing two clears the second line in place. The height and texture are kept.
    field->setText("C");
    stage->drawFrame();
    EXPECT_EQ(field->image().height(), 2 + 2 * kLineHeight);
    EXPECT_EQ(fake.texturesCreated(), textures);
    uint32_t background = 0;
    ASSERT_EQ(lime::system::native().lime_render_read_pixels(window, 60, 60, 1, 1, &background), 1);
    ASSERT_EQ(lime::system::native().lime_render_read_pixels(window, 3, 5 + kLineHeight, 1, 1, &second), 1);
    EXPECT_EQ(second, background);
}

// With no native module the field still keeps its text but draws no pixels.
TEST(TextFieldWithoutNative, KeepsTextAndDrawsNothing) {
    ASSERT_FALSE(lime::system::nativeInstalled());
    TextField field;
    field.setText("abc");
    EXPECT_EQ(field.text(), "abc");
    EXPECT_FALSE(field.image().hasPixels());
}

} // namespace

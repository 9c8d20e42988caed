// TextRenderer: lays out and draws one text field's text into the field's own picture, which is
// drawn at the box's top left: as wide as the box, and as tall as the lines drawn so far need
// (at most the box), transparent where nothing is drawn; a field without text has no picture.
// Glyphs come from the shared glyph cache of the font and size; what is kept here is per field:
// the picture, the text it shows and where drawing stopped, so that text which only grew is drawn
// on from there instead of from the start.
//
// Layout: a screen line ends after every CR and every LF (neither is drawn) and at every "<br>",
// of which only the "<" is the break ("br>" begins the next line). No wrapping: a line is cut at
// the box's edge. Lines are stacked from 2 pixels below the top, one line height apart, and drawn
// only when their bottom lies within the box's height less 2 pixels; the first line always is.
// Text starts 2 pixels from the left edge. A code point the font has no glyph for is drawn with
// an installed font's glyph, at the same pen place and baseline, and advances by that glyph's
// advance. Colour: the format's low 24 bits.
#pragma once

#include "lime/graphics/Image.hpp"
#include "lime/text/Font.hpp"
#include "openfl/text/TextFormat.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace openfl::text {

class TextRenderer {
public:
    static constexpr int kGutter = 2;

    // Bytes that make a screen-line break at `at` (1 for CR, LF and the "<" of "<br>"), or 0.
    static size_t breakAt(std::string_view text, size_t at);
    // Whether screen line `index` (from 0) is drawn in a box `boxHeight` high.
    static bool lineShown(int index, int lineHeight, double boxHeight);

    // Brings the picture up to date and returns it; a box under one pixel gives no pixel data.
    const lime::graphics::Image& update(const std::string& text, const TextFormat& format, double boxWidth,
                                        double boxHeight);
    // Full redraws since the field was made (the rest of the updates drew on).
    int fullRedraws() const { return fullRedraws_; }

private:
    bool canDrawOn(const std::string& text, const TextFormat& format, double boxWidth, double boxHeight,
                   const lime::text::Font* font) const;
    void restart(const TextFormat& format, int width, int height,
                 std::shared_ptr<const lime::text::Font> font);
    void drawFrom(std::string_view text);
    // The font's glyph, or where it has none, an installed font's (FontLookup::fallbackGlyph).
    const lime::text::Glyph& glyphFor(char32_t codepoint) const;
    void drawGlyph(const lime::text::Glyph& glyph, int penX, int baseline, int lineBottom);
    // Makes the picture at least `rows` tall (at most the box), keeping what it shows.
    void growTo(int rows);

    // Always engaged; emplaced anew when it grows, so that its textures are made anew too.
    std::optional<lime::graphics::Image> image_{std::in_place};
    int width_ = 0, height_ = 0; // the box in whole pixels
    std::string drawnText_;
    TextFormat drawnFormat_;
    std::shared_ptr<const lime::text::Font> font_;
    lime::text::GlyphCache* glyphs_ = nullptr; // owned by font_
    bool valid_ = false;
    double boxWidth_ = 0, boxHeight_ = 0;
    uint32_t colour_ = 0;
    // Where drawing stopped in drawnText_.
    size_t at_ = 0;
    int line_ = 0;
    double penX_ = 0;
    bool tailTruncated_ = false; // drawnText_ ends inside a UTF-8 sequence
    int fullRedraws_ = 0;
};

} // namespace openfl::text

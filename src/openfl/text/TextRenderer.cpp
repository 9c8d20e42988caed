/*
 * Draws a field's text into its picture, incrementally where it can. update looks up the font;
 * restart clears the drawing state whenever the box, format or font changed, or the new text does
 * not just extend what was drawn. Then drawFrom continues from at_, the byte offset where drawing
 * stopped, laying glyphs out line by line with the pen kept in line_ and penX_. drawGlyph clips
 * each glyph to the box and blends its coverage onto the picture, which growTo enlarges one line
 * at a time, up to the box height.
 */
#include "openfl/text/TextRenderer.hpp"

#include "openfl/text/FontLookup.hpp"
#include "runtime/Utf8.hpp"

#include <algorithm>
#include <cmath>

namespace openfl::text {

namespace {
constexpr std::string_view kBreakTag = "<br>";

// Straight-alpha "over" of the colour at coverage `cover` onto dst.
uint32_t blendOver(uint32_t rgb, uint32_t cover, uint32_t dst) {
    const uint32_t dstAlpha = dst >> 24;
    // A transparent destination or full coverage takes the colour as it is, with the coverage as
    // its alpha.
    if (dstAlpha == 0 || cover == 255) return (cover << 24) | rgb;
    const uint32_t dstWeight = dstAlpha * (255 - cover);
    // Example: cover 128 over alpha 255 gives dstWeight 255 × 127 = 32385 and outAlpha255 128 ×
    // 255 + 32385 = 65025, so the output alpha is 255.
    const uint32_t outAlpha255 = cover * 255 + dstWeight; // out alpha × 255
    uint32_t out = (outAlpha255 / 255) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t s = (rgb >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        // Each channel weighs the two colours by their share of the output alpha, so a
        // half-covered pixel over an opaque one lands about halfway between them.
        out |= ((s * cover * 255 + d * dstWeight) / outAlpha255) << shift;
    }
    return out;
}

// Rounds up to whole pixels, so a box 10.2 wide is 11 pixels; anything under 1, including a
// negative size or NaN, gives 0.
int pixelsOf(double size) { return size >= 1 ? static_cast<int>(std::ceil(size)) : 0; }

// Whether a "<br>" begins in the last three bytes of `before` and ends in `after`.
bool breakTagCompletes(const std::string& before, const std::string& after) {
    // Only a tag that starts in the last three bytes can complete here. Example: before "a<b" and
    // after "a<br>": back 2 compares from index 1 and finds "<br>". This runs only once
    // starts_with has held, so those positions exist in after.
    for (size_t back = 1; back < kBreakTag.size() && back <= before.size(); ++back)
        if (after.compare(before.size() - back, kBreakTag.size(), kBreakTag) == 0) return true;
    return false;
}
} // namespace

size_t TextRenderer::breakAt(std::string_view text, size_t at) {
    // The caller's loop keeps at below text.size().
    const char c = text[at];
    if (c == '\r' || c == '\n') return 1;
    // Only the "<" counts as the break, so the "br>" after it is drawn as ordinary characters at
    // the start of the next line.
    return c == '<' && text.substr(at, kBreakTag.size()) == kBreakTag ? 1 : 0;
}

bool TextRenderer::lineShown(int index, int lineHeight, double boxHeight) {
    return index == 0 || kGutter + (index + 1.0) * lineHeight <= boxHeight - 2;
}

const lime::graphics::Image& TextRenderer::update(const std::string& text, const TextFormat& format,
                                                  double boxWidth, double boxHeight) {
    const int width = pixelsOf(boxWidth), height = pixelsOf(boxHeight);
    std::shared_ptr<const lime::text::Font> font;
    // An unset size, or one of 0 or less, leaves font null, so nothing is drawn.
    if (format.size.value_or(0) > 0) font = FontLookup::find(format.font.value_or(""));
    // A changed box, format or font, edited rather than appended text, a tail that ended inside a
    // UTF-8 sequence, or a completed "<br>" each start again from an empty picture.
    if (!canDrawOn(text, format, boxWidth, boxHeight, font.get()))
        restart(format, width, height, std::move(font));
    // These are stored only after canDrawOn has compared against the previous values; lineShown
    // reads boxHeight_.
    boxWidth_ = boxWidth;
    boxHeight_ = boxHeight;
    if (text != drawnText_) {
        drawnText_ = text;
        drawFrom(drawnText_);
    }
    return *image_;
}

bool TextRenderer::canDrawOn(const std::string& text, const TextFormat& format, double boxWidth,
                             double boxHeight, const lime::text::Font* font) const {
    return valid_ && boxWidth == boxWidth_ && boxHeight == boxHeight_ && format == drawnFormat_ &&
           font == font_.get() && text.starts_with(drawnText_) && !tailTruncated_ &&
           !breakTagCompletes(drawnText_, text);
}

void TextRenderer::restart(const TextFormat& format, int width, int height,
                           std::shared_ptr<const lime::text::Font> font) {
    // A picture of the same width and no taller than the box is cleared and kept; otherwise a
    // fresh empty one replaces it and grows later as lines are drawn.
    if (image_->width() == width && image_->height() <= height)
        image_->fillRect(0, 0, width, image_->height(),
                         0); // the same width: clear in place, keeping its texture
    else
        image_.emplace();
    width_ = width;
    height_ = height;
    font_ = std::move(font);
    // Without a native handle there are no glyphs, and drawFrom only skips to the end.
    glyphs_ = font_ && font_->handle() ? &font_->glyphs(format.size.value_or(0)) : nullptr;
    // Only the low 24 bits are kept; the alpha of each pixel comes from coverage.
    colour_ = static_cast<uint32_t>(format.color.value_or(0)) & 0xFFFFFF;
    drawnFormat_ = format;
    drawnText_.clear();
    at_ = 0;
    line_ = 0;
    penX_ = 0;
    tailTruncated_ = false;
    valid_ = true;
    ++fullRedraws_;
}

void TextRenderer::drawFrom(std::string_view text) {
    if (!glyphs_ || width_ <= 0 || height_ <= 0) {
        // at_ jumps to the end so that later appends are not retried while nothing can be drawn.
        at_ = text.size();
        return;
    }
    const int lineHeight = std::max(1, glyphs_->lineHeight());
    while (at_ < text.size()) {
        if (!lineShown(line_, lineHeight, boxHeight_)) { // every later line lies lower still
            at_ = text.size();
            // Cleared so that a sequence split inside the hidden part does not force a redraw.
            tailTruncated_ = false;
            break;
        }
        if (const size_t breakBytes = breakAt(text, at_)) {
            at_ += breakBytes;
            ++line_;
            penX_ = 0;
            continue;
        }
        const runtime::Utf8Decoded decoded = runtime::utf8DecodeAt(text, at_);
        at_ += decoded.length;
        // A text that ends mid-sequence makes the next update redraw from the start, since the
        // completed code point decodes differently.
        tailTruncated_ = decoded.truncated;
        // Past the right edge the rest of the line is still consumed, keeping at_ in step, until a
        // break.
        if (kGutter + penX_ >= width_) continue; // cut at the edge
        const lime::text::Glyph& glyph = glyphFor(decoded.codePoint);
        const int lineTop = kGutter + line_ * lineHeight;
        // penX_ is a double, rounded only to place the glyph, so advances add up without rounding
        // each one.
        drawGlyph(glyph, static_cast<int>(std::lround(kGutter + penX_)), lineTop + glyphs_->ascent(),
                  lineTop + lineHeight);
        penX_ += glyph.advance;
    }
}

const lime::text::Glyph& TextRenderer::glyphFor(char32_t codepoint) const {
    const lime::text::Glyph& own = glyphs_->glyph(codepoint);
    if (own.present) return own;
    // The fallback is asked at this cache's pixel size, so its glyph matches the size of the
    // font's own glyphs.
    const lime::text::Glyph* other = FontLookup::fallbackGlyph(codepoint, glyphs_->pixelSize());
    // With no fallback, the font's own glyph is used, present or not, for its size and advance.
    return other ? *other : own;
}

void TextRenderer::drawGlyph(const lime::text::Glyph& glyph, int penX, int baseline, int lineBottom) {
    const int left = penX + glyph.bearingX, top = baseline - glyph.bearingY;
    // Rows and columns outside the box are clipped: a glyph whose top is at -3 skips its first 3
    // rows.
    const int fromRow = std::max(0, -top), toRow = std::min(glyph.height, height_ - top);
    const int fromCol = std::max(0, -left), toCol = std::min(glyph.width, width_ - left);
    if (fromRow >= toRow || fromCol >= toCol) return;
    // A whole line at a time, so that a line of typing grows the picture once.
    growTo(std::max(top + toRow, lineBottom));
    for (int row = fromRow; row < toRow; ++row) {
        const unsigned char* cover =
            glyph.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width);
        // The row is taken after growTo, since growing replaces the picture.
        uint32_t* pixels = image_->row(top + row) + left;
        for (int col = fromCol; col < toCol; ++col)
            if (cover[col]) pixels[col] = blendOver(colour_, cover[col], pixels[col]);
    }
}

void TextRenderer::growTo(int rows) {
    // Never taller than the box.
    rows = std::min(rows, height_);
    const int had = image_->height();
    if (rows <= had) return;
    std::vector<uint32_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(rows), 0);
    // The old rows copy straight to the front because the width is unchanged: restart keeps a
    // picture only when its width equals width_.
    if (had > 0) std::copy(image_->pixels().begin(), image_->pixels().end(), pixels.begin());
    // A new Image rather than an enlarged one, so that its textures are made anew (see image_).
    image_.emplace(width_, rows, std::move(pixels));
}

} // namespace openfl::text

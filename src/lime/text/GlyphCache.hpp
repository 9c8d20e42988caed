// GlyphCache: the glyphs of one font at one pixel size, rasterised once through the native module
// and kept. A glyph once cached never changes, so any number of text fields share one cache.
// Owned by its lime::text::Font, whose native handle must outlive it. Main thread only.
#pragma once

#include <unordered_map>
#include <vector>

struct lime_font; // the native module's font, opaque here

namespace lime::text {

struct Glyph {
    bool present = false; // false when the font has no glyph for the code point
    int width = 0, height = 0;
    int bearingX = 0, bearingY = 0;      // from the pen on the baseline to the bitmap's top left
    double advance = 0;                  // pixels
    std::vector<unsigned char> coverage; // width × height, rows top to bottom
};

class GlyphCache {
public:
    GlyphCache(lime_font* font, int pixelSize);
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    int pixelSize() const { return pixelSize_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int lineHeight() const { return lineHeight_; } // distance between baselines
    const Glyph& glyph(char32_t codepoint);

private:
    lime_font* font_;
    int pixelSize_;
    int ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

} // namespace lime::text

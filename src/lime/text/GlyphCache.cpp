/*
 * Fills a GlyphCache lazily. The constructor asks the native module once for the line metrics at
 * the cache's pixel size. glyph() rasterises each code point on its first request and keeps the
 * result under that code point, including code points the font cannot render.
 */
#include "lime/text/GlyphCache.hpp"

#include "lime/system/NativeApi.hpp"

#include <cstring>

namespace lime::text {

GlyphCache::GlyphCache(lime_font* font, int pixelSize) : font_(font), pixelSize_(pixelSize) {
    lime::system::native().lime_font_get_line_metrics(font_, pixelSize_, &ascent_, &descent_, &lineHeight_);
}

const Glyph& GlyphCache::glyph(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    Glyph out;
    lime_glyph raw{};
    if (lime::system::native().lime_font_render_glyph(font_, codepoint, pixelSize_, &raw)) {
        out.present = true;
        out.width = raw.width;
        out.height = raw.height;
        out.bearingX = raw.bearing_x;
        out.bearingY = raw.bearing_y;
        out.advance = raw.advance;
        out.coverage.resize(static_cast<size_t>(raw.width) * static_cast<size_t>(raw.height));
        // The native bitmap's rows are pitch bytes apart, and pitch may exceed width, so only each
        // row's first width bytes are copied and coverage ends up packed. For example, width 5,
        // pitch 8 and height 2 copy source bytes 0–4 and 8–12 into bytes 0–9.
        for (int row = 0; row < raw.height && raw.width > 0; ++row)
            std::memcpy(out.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(raw.width),
                        raw.coverage + static_cast<ptrdiff_t>(row) * raw.pitch,
                        static_cast<size_t>(raw.width));
    }
    // A failed render is cached too, as a Glyph with present false, so the native call is not
    // repeated for that code point. The returned reference stays valid as more glyphs are added,
    // because rehashing an unordered_map does not move its elements.
    return glyphs_.emplace(codepoint, std::move(out)).first->second;
}

} // namespace lime::text

// FontLookup: which font a text field draws a family with. The first registered font
// (openfl.text.Font.registerFont, in order) whose name, __fontPath or __fontPathWithoutDirectory
// equals the family and that has a native handle; otherwise a font file of that name; otherwise
// the system's best match for the family (fontconfig, through the native module). A code point
// that font has no glyph for is drawn from an installed font that holds it. Fonts opened here
// are kept for the program's life: per family, and per code point. Main thread only.
#pragma once

#include "lime/text/Font.hpp"

#include <memory>
#include <string>

namespace openfl::text {

class FontLookup {
public:
    // nullptr when nothing can draw the family (or no native module is installed).
    static std::shared_ptr<const lime::text::Font> find(const std::string& family);
    // The code point's glyph at the pixel size from an installed font that holds it, for a font
    // that lacks it; nullptr when no installed font draws it. The system is asked once per code
    // point, and each font file opened once.
    static const lime::text::Glyph* fallbackGlyph(char32_t codepoint, int pixelSize);
    // Forgets the fonts opened here; for tests that replace the native module.
    static void reset();
};

} // namespace openfl::text

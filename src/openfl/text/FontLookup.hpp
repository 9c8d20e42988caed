// FontLookup: which font a text field draws a family with. The first registered font
// (openfl.text.Font.registerFont, in order) whose name, __fontPath or __fontPathWithoutDirectory
// equals the family and that has a native handle; otherwise a font file of that name; otherwise
// the system's best match for the family (fontconfig, through the native module). Fonts opened
// here are kept per family for the program's life. Main thread only.
#pragma once

#include "lime/text/Font.hpp"

#include <memory>
#include <string>

namespace openfl::text {

class FontLookup {
public:
    // nullptr when nothing can draw the family (or no native module is installed).
    static std::shared_ptr<const lime::text::Font> find(const std::string& family);
    // Forgets the fonts opened here; for tests that replace the native module.
    static void reset();
};

} // namespace openfl::text

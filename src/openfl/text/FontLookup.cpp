#include "openfl/text/FontLookup.hpp"

#include "lime/text/SystemFont.hpp"
#include "openfl/LayerState.hpp"
#include "openfl/text/Font.hpp"
#include "runtime/StringKeyMap.hpp"

#include <unordered_map>

namespace openfl::text {

namespace {
runtime::StringKeyMap<std::shared_ptr<const lime::text::Font>>& opened() {
    return LayerState::instance().openedFonts;
}

// Any one of the three equalities is enough, so a family given as a bare file name matches a font
// loaded from a path inside a directory.
bool answersTo(const lime::text::Font& font, const std::string& family) {
    return font.name() == family || font.fontPath() == family || font.fontPathWithoutDirectory() == family;
}

std::shared_ptr<const lime::text::Font> openFor(const std::string& family) {
    // The family is first tried as a font file path; only when that fails is the system asked for
    // its file for the family, and a failure at either step gives nullptr.
    if (auto file = lime::text::Font::fromFile(family)) return file;
    const auto fallback = lime::text::SystemFont::fileFor(family);
    return fallback ? lime::text::Font::fromFile(*fallback) : nullptr;
}

// The fonts that draw code points others lack: per code point (nullptr when none holds it), and
// per file, so that a file serving many code points is opened once.
struct CodePointFonts {
    std::unordered_map<char32_t, std::shared_ptr<const lime::text::Font>> byCodePoint;
    runtime::StringKeyMap<std::shared_ptr<const lime::text::Font>> byFile;
};
CodePointFonts& codePointFonts() {
    static CodePointFonts fonts;
    return fonts;
}

std::shared_ptr<const lime::text::Font> openWith(char32_t codepoint) {
    const auto file = lime::text::SystemFont::fileWith(codepoint);
    if (!file) return nullptr;
    auto& byFile = codePointFonts().byFile;
    // Different code points held by the same file share one opened font object.
    if (const auto* known = byFile.get(*file)) return *known;
    std::shared_ptr<const lime::text::Font> font = lime::text::Font::fromFile(*file);
    // A font that fails to open is stored as nullptr too, so the file is not opened again.
    byFile.set(*file, font);
    return font;
}
} // namespace

std::shared_ptr<const lime::text::Font> FontLookup::find(const std::string& family) {
    // Without the system font service nothing is looked up or cached, not even the registered
    // fonts.
    if (!lime::text::SystemFont::available()) return nullptr;
    for (const auto& font : Font::enumerateFonts())
        if (font->handle() && answersTo(*font, family)) return font;
    // A nullptr stored by an earlier failed lookup is returned here as well.
    if (const auto* known = opened().get(family)) return *known;
    auto font = openFor(family);
    opened().set(family, font);
    return font;
}

const lime::text::Glyph* FontLookup::fallbackGlyph(char32_t codepoint, int pixelSize) {
    if (!lime::text::SystemFont::available()) return nullptr;
    auto& byCodePoint = codePointFonts().byCodePoint;
    auto found = byCodePoint.find(codepoint);
    // emplace also stores nullptr when no installed file holds the code point, so the system is
    // not asked again for it.
    if (found == byCodePoint.end()) found = byCodePoint.emplace(codepoint, openWith(codepoint)).first;
    if (!found->second) return nullptr;
    const lime::text::Glyph& glyph = found->second->glyphs(pixelSize).glyph(codepoint);
    // The font chosen for the code point may still report no glyph for it at this size; the result
    // is then nullptr, as if no font held it.
    return glyph.present ? &glyph : nullptr;
}

void FontLookup::reset() {
    opened().clear();
    codePointFonts().byCodePoint.clear();
    codePointFonts().byFile.clear();
}

} // namespace openfl::text

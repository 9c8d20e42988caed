#include "openfl/text/FontLookup.hpp"

#include "lime/text/SystemFont.hpp"
#include "openfl/LayerState.hpp"
#include "openfl/text/Font.hpp"
#include "runtime/StringKeyMap.hpp"

namespace openfl::text {

namespace {
runtime::StringKeyMap<std::shared_ptr<const lime::text::Font>>& opened() {
    return LayerState::instance().openedFonts;
}

bool answersTo(const lime::text::Font& font, const std::string& family) {
    return font.name() == family || font.fontPath() == family || font.fontPathWithoutDirectory() == family;
}

std::shared_ptr<const lime::text::Font> openFor(const std::string& family) {
    if (auto file = lime::text::Font::fromFile(family)) return file;
    const auto fallback = lime::text::SystemFont::fileFor(family);
    return fallback ? lime::text::Font::fromFile(*fallback) : nullptr;
}
} // namespace

std::shared_ptr<const lime::text::Font> FontLookup::find(const std::string& family) {
    if (!lime::text::SystemFont::available()) return nullptr;
    for (const auto& font : Font::enumerateFonts())
        if (font->handle() && answersTo(*font, family)) return font;
    if (const auto* known = opened().get(family)) return *known;
    auto font = openFor(family);
    opened().set(family, font);
    return font;
}

void FontLookup::reset() { opened().clear(); }

} // namespace openfl::text

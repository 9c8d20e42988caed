#include "openfl/text/FontLookup.hpp"

#include "lime/system/NativeApi.hpp"
#include "openfl/text/Font.hpp"
#include "runtime/StringKeyMap.hpp"

#include <array>

namespace openfl::text {

namespace {
// Per family: the font opened for it, or nullptr when neither a file nor a fallback opened.
runtime::StringKeyMap<std::shared_ptr<const lime::text::Font>>& opened() {
    static runtime::StringKeyMap<std::shared_ptr<const lime::text::Font>> fonts;
    return fonts;
}

bool answersTo(const lime::text::Font& font, const std::string& family) {
    return font.name() == family || font.fontPath() == family || font.fontPathWithoutDirectory() == family;
}

std::shared_ptr<const lime::text::Font> openFor(const std::string& family) {
    if (auto file = lime::text::Font::fromFile(family)) return file;
    std::array<char, 4096> path{};
    const int length = lime::system::native().lime_font_find_fallback(family.c_str(), path.data(),
                                                                       static_cast<int>(path.size()));
    if (length <= 0 || length >= static_cast<int>(path.size())) return nullptr;
    return lime::text::Font::fromFile(std::string(path.data(), static_cast<size_t>(length)));
}
} // namespace

std::shared_ptr<const lime::text::Font> FontLookup::find(const std::string& family) {
    if (!lime::system::nativeInstalled()) return nullptr;
    for (const auto& font : Font::enumerateFonts())
        if (font->handle() && answersTo(*font, family)) return font;
    if (const auto* known = opened().get(family)) return *known;
    auto font = openFor(family);
    opened().set(family, font);
    return font;
}

void FontLookup::reset() { opened().clear(); }

} // namespace openfl::text

// openfl.text.Font: a font of the display layer, and the registry of fonts that text fields draw
// with. registerFont appends to the registered list (in order) and files the font under its name
// (a later font of the same name takes the name). Main thread only.
#pragma once

#include "lime/text/Font.hpp"
#include "runtime/ClassRegistry.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace openfl::text {

class Font : public lime::text::Font {
public:
    explicit Font(runtime::NullableString name = std::nullopt) : lime::text::Font(std::move(name)) {}
    Font(Preset preset, runtime::NullableString name)
        : lime::text::Font(std::move(preset), std::move(name)) {}
    // The display-layer copy of a media-layer font, sharing its native handle.
    explicit Font(CopyOf copy) : lime::text::Font(copy) {}
    std::string className() const override { return "openfl.text.Font"; }
    QUILLFEN_BY_NAME_MEMBERS(Font)
    static const runtime::Members<Font>& members();
    // Created from (name), optional.
    static runtime::ClassInfo classInfo();

    const runtime::NullableString& fontName() const { return name(); }

    // Makes an instance of the class (instantiateClass, no arguments) and registers it. A class
    // whose instances are no openfl.text.Font fails with "Invalid Cast"; a null class does nothing.
    static void registerFont(const runtime::ClassInfo* fontClass);
    static void registerFont(std::shared_ptr<Font> font);
    // The registered fonts, in the order of registration.
    static const std::vector<std::shared_ptr<Font>>& enumerateFonts();
    // The font last registered under that name, or nullptr.
    static std::shared_ptr<Font> registeredByName(std::string_view name);
    // Empties the registry; for tests that replace the native module the fonts came from.
    static void resetRegisteredFonts();
};

} // namespace openfl::text

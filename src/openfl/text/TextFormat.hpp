// openfl.text.TextFormat: the look of text: font family, size in pixels, colour 0xRRGGBB (a top
// byte is kept but not drawn). A property left unset takes no part in a merge.
#pragma once

#include "runtime/ClassRegistry.hpp"
#include "runtime/Object.hpp"
#include "runtime/Text.hpp"

#include <cstdint>
#include <optional>

namespace openfl::text {

class TextFormat : public runtime::Object {
public:
    explicit TextFormat(runtime::NullableString font = std::nullopt,
                        std::optional<int32_t> size = std::nullopt,
                        std::optional<int32_t> color = std::nullopt)
        : font(std::move(font)), size(size), color(color) {}
    std::string className() const override { return "openfl.text.TextFormat"; }
    QUILLFEN_BY_NAME_MEMBERS(TextFormat)
    static const runtime::Members<TextFormat>& members();
    // Created from (font, size, color), each optional.
    static runtime::ClassInfo classInfo();

    // Copies every property that `other` has set.
    void merge(const TextFormat& other);
    friend bool operator==(const TextFormat& a, const TextFormat& b) {
        return a.font == b.font && a.size == b.size && a.color == b.color;
    }

    runtime::NullableString font;
    std::optional<int32_t> size; // pixels
    std::optional<int32_t> color;
};

} // namespace openfl::text

/*
 * Merges formats and converts size and colour between script values and optional 32-bit integers.
 * Bits serves both the members table and the constructor's arguments, so a colour such as
 * 0xFF000000 that arrives as a float keeps its bit pattern either way.
 */
#include "openfl/text/TextFormat.hpp"

#include "runtime/ByNameArgs.hpp"

#include <cmath>

namespace openfl::text {

void TextFormat::merge(const TextFormat& other) {
    // Only set properties override, so merging an empty format changes nothing.
    if (other.font) font = other.font;
    if (other.size) size = other.size;
    if (other.color) color = other.color;
}

namespace {
using runtime::Dynamic;
// Null or a number as a 32-bit pattern (0xFF000000 arrives as a Float); anything else unsets.
struct Bits {
    static Dynamic get(const std::optional<int32_t>& v) { return v ? Dynamic(*v) : Dynamic(); }
    static std::optional<int32_t> set(const Dynamic& v) {
        if (v.isInt()) return v.asInt();
        const double d = v.isFloat() ? v.asFloat() : NAN;
        // NaN, from any value that is not a number, fails this test and unsets, as do magnitudes
        // beyond the int64 range before the cast could overflow.
        if (!(std::fabs(d) < 9.0e18)) return std::nullopt;
        // Going through int64 and uint32 keeps the low 32 bits with the fraction dropped:
        // 4278190080.0 (0xFF000000) becomes the int32 -16777216.
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(d)));
    }
};
} // namespace

const runtime::Members<TextFormat>& TextFormat::members() {
    static const runtime::Members<TextFormat> table = [] {
        runtime::Members<TextFormat> t;
        t.field("font", &TextFormat::font);
        t.fieldAs<Bits>("size", &TextFormat::size);
        t.fieldAs<Bits>("color", &TextFormat::color);
        return t;
    }();
    return table;
}

runtime::ClassInfo TextFormat::classInfo() {
    runtime::ClassInfo info = runtime::classInfoOf<TextFormat>("openfl.text.TextFormat", "");
    info.create = [](const std::vector<Dynamic>& args) -> runtime::ObjectPtr {
        using runtime::argAt;
        // Size and colour given as null or as values that are not numbers stay unset.
        return std::make_shared<TextFormat>(runtime::toNullable(argAt(args, 0)), Bits::set(argAt(args, 1)),
                                            Bits::set(argAt(args, 2)));
    };
    info.memberNames = members().names();
    return info;
}

} // namespace openfl::text

#include "openfl/text/TextFormat.hpp"

#include <cmath>

namespace openfl::text {

void TextFormat::merge(const TextFormat& other) {
    if (other.font) font = other.font;
    if (other.size) size = other.size;
    if (other.color) color = other.color;
}

namespace {
using runtime::Dynamic;
Dynamic optionalToDynamic(const std::optional<int32_t>& v) { return v ? Dynamic(*v) : Dynamic(); }
// Numbers as 32-bit patterns (0xFF000000 arrives as a Float); anything else unsets.
std::optional<int32_t> optionalInt(const Dynamic& v) {
    if (v.isInt()) return v.asInt();
    const double d = v.isFloat() ? v.asFloat() : NAN;
    if (!(std::fabs(d) < 9.0e18)) return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(d)));
}
} // namespace

const runtime::Members<TextFormat>& TextFormat::members() {
    static const runtime::Members<TextFormat> table = [] {
        runtime::Members<TextFormat> t;
        t.field(
            "font", [](const TextFormat& f) { return f.font ? Dynamic(*f.font) : Dynamic(); },
            [](TextFormat& f, const Dynamic& v) {
                f.font = v.isNull() ? runtime::NullableString() : runtime::NullableString(v.toText());
            });
        t.field(
            "size", [](const TextFormat& f) { return optionalToDynamic(f.size); },
            [](TextFormat& f, const Dynamic& v) { f.size = optionalInt(v); });
        t.field(
            "color", [](const TextFormat& f) { return optionalToDynamic(f.color); },
            [](TextFormat& f, const Dynamic& v) { f.color = optionalInt(v); });
        return t;
    }();
    return table;
}

runtime::ClassInfo TextFormat::classInfo() {
    runtime::ClassInfo info = runtime::classInfoOf<TextFormat>("openfl.text.TextFormat", "");
    info.create = [](const std::vector<Dynamic>& args) -> runtime::ObjectPtr {
        auto at = [&args](size_t i) { return i < args.size() ? args[i] : Dynamic(); };
        runtime::NullableString font = at(0).isNull() ? runtime::NullableString() : at(0).toText();
        return std::make_shared<TextFormat>(std::move(font), optionalInt(at(1)), optionalInt(at(2)));
    };
    info.memberNames = members().names();
    return info;
}

} // namespace openfl::text

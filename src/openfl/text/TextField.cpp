#include "openfl/text/TextField.hpp"

#include "lime/graphics/Renderer.hpp"

namespace openfl::text {

namespace {
// The look of a field nobody has formatted.
TextFormat initialFormat() { return TextFormat("Times New Roman", 12, 0x000000); }
} // namespace

TextField::TextField() : format_(initialFormat()) {}

void TextField::setText(std::string_view text) {
    if (text != text_) text_.assign(text);
}

void TextField::setWidth(double width) { boxWidth_ = width; }
void TextField::setHeight(double height) { boxHeight_ = height; }

const lime::graphics::Image& TextField::image() {
    return renderer_.update(text_, format_, boxWidth_, boxHeight_);
}

void TextField::render(lime::graphics::Renderer& renderer, const geom::Matrix& world, double alpha) {
    const lime::graphics::Image& picture = image();
    if (picture.hasPixels()) renderer.drawImage(picture, world.elements(), alpha, false);
}

namespace {
using runtime::Dynamic;
double toNumber(const Dynamic& v) { return v.asFloat(); }
} // namespace

const runtime::Members<TextField>& TextField::members() {
    static const runtime::Members<TextField> table = [] {
        runtime::Members<TextField> t;
        t.field(
            "text", [](const TextField& f) { return Dynamic(f.text()); },
            [](TextField& f, const Dynamic& v) { f.setText(v.toText()); });
        t.field(
            "width", [](const TextField& f) { return Dynamic(f.width()); },
            [](TextField& f, const Dynamic& v) { f.setWidth(toNumber(v)); });
        t.field(
            "height", [](const TextField& f) { return Dynamic(f.height()); },
            [](TextField& f, const Dynamic& v) { f.setHeight(toNumber(v)); });
        t.field(
            "type",
            [](const TextField& f) {
                return Dynamic(f.type() == TextFieldType::INPUT ? "input" : "dynamic");
            },
            [](TextField& f, const Dynamic& v) {
                f.setType(v.toText() == "input" ? TextFieldType::INPUT : TextFieldType::DYNAMIC);
            });
        t.field(
            "selectable", [](const TextField& f) { return Dynamic(f.selectable()); },
            [](TextField& f, const Dynamic& v) { f.setSelectable(v.asBool()); });
        t.field(
            "defaultTextFormat",
            [](const TextField& f) { return Dynamic(std::make_shared<TextFormat>(f.defaultTextFormat())); },
            [](TextField& f, const Dynamic& v) {
                if (auto format = v.as<TextFormat>()) f.setDefaultTextFormat(*format);
            });
        t.method("setTextFormat", [](TextField& f, const std::vector<Dynamic>& args) {
            if (auto format = args.empty() ? nullptr : args[0].as<TextFormat>()) f.setTextFormat(*format);
            return Dynamic();
        });
        return t;
    }();
    return table;
}

runtime::ClassInfo TextField::classInfo() {
    runtime::ClassInfo info =
        runtime::classInfoOf<TextField>("openfl.text.TextField", "openfl.display.InteractiveObject");
    info.memberNames = members().names();
    return info;
}

} // namespace openfl::text

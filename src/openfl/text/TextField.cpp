/*
 * Holds a text field's state and draws it, and builds the by-name member table that scripts use to
 * reach it. The setters only store values; image() hands text, format and box to the TextRenderer,
 * which decides whether to draw on or to redraw, and render draws that picture with the world
 * matrix and alpha. The members table exposes text, size, type, selectable, defaultTextFormat and
 * setTextFormat by name, and the ByName specialisation maps the type to and from strings.
 */
#include "openfl/text/TextField.hpp"

#include "lime/graphics/Renderer.hpp"
#include "runtime/ByNameArgs.hpp"

namespace openfl::text {

namespace {
// The look of a field nobody has formatted.
TextFormat initialFormat() { return TextFormat("Times New Roman", 12, 0x000000); }
} // namespace

TextField::TextField() : format_(initialFormat()) {}

void TextField::setText(std::string_view text) {
    // An equal text leaves text_ untouched; the renderer compares the text with what it drew, so
    // appended text is drawn on rather than redrawn.
    if (text != text_) text_.assign(text);
}

void TextField::setWidth(double width) { boxWidth_ = width; }
void TextField::setHeight(double height) { boxHeight_ = height; }

const lime::graphics::Image& TextField::image() {
    return renderer_.update(text_, format_, boxWidth_, boxHeight_);
}

void TextField::render(lime::graphics::Renderer& renderer, const geom::Matrix& world, double alpha) {
    const lime::graphics::Image& picture = image();
    // Nothing is drawn when the picture has no pixels, as for a field without text or a box under
    // one pixel.
    if (picture.hasPixels()) renderer.drawImage(picture, world.elements(), alpha, false);
}

} // namespace openfl::text

// The field's type by name: "input", or "dynamic" for anything else.
template <> struct runtime::ByName<openfl::text::TextFieldType> {
    using Type = openfl::text::TextFieldType;
    static Dynamic get(Type type) { return type == Type::INPUT ? "input" : "dynamic"; }
    // Any value whose text is not exactly "input", such as "INPUT", sets DYNAMIC.
    static Type set(const Dynamic& v) { return v.toText() == "input" ? Type::INPUT : Type::DYNAMIC; }
};

namespace openfl::text {

using runtime::Dynamic;

const runtime::Members<TextField>& TextField::members() {
    static const runtime::Members<TextField> table = [] {
        runtime::Members<TextField> t;
        t.property("text", &TextField::text, &TextField::setText);
        t.property("width", &TextField::width, &TextField::setWidth);
        t.property("height", &TextField::height, &TextField::setHeight);
        t.property("type", &TextField::type, &TextField::setType);
        t.property("selectable", &TextField::selectable, &TextField::setSelectable);
        t.field(
            "defaultTextFormat",
            [](const TextField& f) { return Dynamic(std::make_shared<TextFormat>(f.defaultTextFormat())); },
            [](TextField& f, const Dynamic& v) {
                // A value that is not a TextFormat is ignored; a format merges, so its unset
                // properties keep the field's current ones.
                if (auto format = v.as<TextFormat>()) f.setDefaultTextFormat(*format);
            });
        t.method("setTextFormat", [](TextField& f, const std::vector<Dynamic>& args) {
            // With no arguments, or a first argument that is not a TextFormat, the call changes
            // nothing and returns an empty Dynamic.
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
    // The names come from the same table, so a member added there is listed here as well.
    info.memberNames = members().names();
    return info;
}

} // namespace openfl::text

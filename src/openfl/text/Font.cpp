/*
 * Keeps a process-wide font registry in the layer state: a list in registration order and a lookup
 * by name. Also publishes Font's members and class information to the runtime.
 */
#include "openfl/text/Font.hpp"

#include "openfl/LayerState.hpp"
#include "runtime/Error.hpp"
#include "runtime/StringKeyMap.hpp"

namespace openfl::text {

namespace {
LayerState::Fonts& registry() { return LayerState::instance().registeredFonts; }
} // namespace

void Font::registerFont(const runtime::ClassInfo* fontClass) {
    if (!fontClass) return;
    // The class is created with no arguments; a result that is not a Font throws.
    auto font = std::dynamic_pointer_cast<Font>(runtime::instantiateClass(fontClass, {}));
    if (!font) runtime::throwError("Invalid Cast");
    registerFont(std::move(font));
}

void Font::registerFont(std::shared_ptr<Font> font) {
    if (!font) return;
    LayerState::Fonts& fonts = registry();
    // A font without a name is listed but cannot be found by name. Registering the same font twice
    // lists it twice.
    if (font->name()) fonts.byName.set(*font->name(), font);
    fonts.list.push_back(std::move(font));
}

const std::vector<std::shared_ptr<Font>>& Font::enumerateFonts() { return registry().list; }

std::shared_ptr<Font> Font::registeredByName(std::string_view name) {
    const auto* found = registry().byName.get(name);
    return found ? *found : nullptr;
}

void Font::resetRegisteredFonts() {
    registry().list.clear();
    registry().byName.clear();
}

const runtime::Members<Font>& Font::members() {
    // Built on the first call and reused after that.
    static const runtime::Members<Font> table = [] {
        runtime::Members<Font> t;
        describeMembers(t);
        // Reads the name through Font::fontName and writes it through the lime font's setName.
        t.property("fontName", &Font::fontName, &lime::text::Font::setName);
        return t;
    }();
    return table;
}

runtime::ClassInfo Font::classInfo() {
    runtime::ClassInfo info = runtime::classInfoOf<Font>("openfl.text.Font", "lime.text.Font");
    info.create = [](const std::vector<runtime::Dynamic>& args) -> runtime::ObjectPtr {
        // The first argument, passed through toNullable, becomes the font's name.
        return std::make_shared<Font>(runtime::toNullable(runtime::argAt(args, 0)));
    };
    // Only these two statics are exposed; registeredByName and resetRegisteredFonts are not
    // listed.
    info.staticNames = {"registerFont", "enumerateFonts"};
    info.memberNames = members().names();
    return info;
}

} // namespace openfl::text

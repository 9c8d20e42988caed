// openfl.text.TextField: a box of text, drawn in one format (the default format, which
// setTextFormat merges into). `text` reads back exactly what was set; setting an equal text
// changes nothing. The field does not wrap or scroll: screen lines begin after CR and LF and at
// "<br>", and what does not fit the box is cut (see TextRenderer). The whole box takes the mouse.
// It draws by rasterising into its own picture, redrawn only where the text changed.
#pragma once

#include "openfl/display/InteractiveObject.hpp"
#include "openfl/text/TextFieldType.hpp"
#include "openfl/text/TextFormat.hpp"
#include "openfl/text/TextRenderer.hpp"
#include "runtime/ClassRegistry.hpp"

#include <string>
#include <string_view>

namespace openfl::text {

class TextField : public display::InteractiveObject {
public:
    TextField();
    std::string className() const override { return "openfl.text.TextField"; }
    QUILLFEN_BY_NAME_MEMBERS(TextField)
    static const runtime::Members<TextField>& members();
    static runtime::ClassInfo classInfo();

    const std::string& text() const { return text_; }
    void setText(std::string_view text);

    // The box, in the field's own pixels (width and height read as its bounds in the parent).
    void setWidth(double width) override;
    void setHeight(double height) override;
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }

    TextFieldType type() const { return type_; }
    void setType(TextFieldType type) { type_ = type; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }

    // A copy of the default format; setting merges the set properties into it.
    TextFormat defaultTextFormat() const { return format_; }
    void setDefaultTextFormat(const TextFormat& format) { format_.merge(format); }
    // Applies the format to the whole text, and so to every text set later.
    void setTextFormat(const TextFormat& format) { format_.merge(format); }

    geom::Rectangle contentBounds() const override { return {0, 0, boxWidth_, boxHeight_}; }
    void render(lime::graphics::Renderer& renderer, const geom::Matrix& world, double alpha) override;

    // The field's picture, brought up to date with its text, box and format.
    const lime::graphics::Image& image();
    const TextRenderer& renderer() const { return renderer_; }

private:
    std::string text_;
    double boxWidth_ = 100, boxHeight_ = 100;
    TextFieldType type_ = TextFieldType::DYNAMIC;
    bool selectable_ = true;
    TextFormat format_;
    TextRenderer renderer_;
};

} // namespace openfl::text

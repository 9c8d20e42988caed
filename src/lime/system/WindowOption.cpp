/*
 * Holds the fixed table of "--window-" options and the two steps System::parseArguments takes with
 * it. find matches a name exactly by a linear scan of the table. convert turns the value text into
 * a Dynamic according to the option's conversion kind.
 */
#include "lime/system/WindowOption.hpp"

#include "runtime/Text.hpp"

namespace lime::system {

namespace {

using Conversion = WindowOption::Conversion;

// Named values for the inContext field, so each row reads as a window or a context option.
constexpr bool kWindow = false, kContext = true;

// Several spellings share one attribute: depth and depth-buffer both set the context's depth, and
// render-type and renderer both set its type. When both spellings arrive, the one applied later in
// the options' iteration overwrites the other.
constexpr WindowOption kOptions[] = {
    {"allow-high-dpi", kWindow, "allowHighDPI", Conversion::Flag},
    {"always-on-top", kWindow, "alwaysOnTop", Conversion::Flag},
    {"antialiasing", kContext, "antialiasing", Conversion::Integer},
    {"background", kContext, "background", Conversion::Background},
    {"borderless", kWindow, "borderless", Conversion::Flag},
    {"colorDepth", kContext, "colorDepth", Conversion::Integer},
    {"depth", kContext, "depth", Conversion::Flag},
    {"depth-buffer", kContext, "depth", Conversion::Flag},
    {"fullscreen", kWindow, "fullscreen", Conversion::Flag},
    {"hardware", kContext, "hardware", Conversion::Flag},
    {"height", kWindow, "height", Conversion::Integer},
    {"hidden", kWindow, "hidden", Conversion::Flag},
    {"maximized", kWindow, "maximized", Conversion::Flag},
    {"minimized", kWindow, "minimized", Conversion::Flag},
    {"render-type", kContext, "type", Conversion::Text},
    {"renderer", kContext, "type", Conversion::Text},
    {"render-version", kContext, "version", Conversion::Text},
    {"renderer-version", kContext, "version", Conversion::Text},
    {"resizable", kWindow, "resizable", Conversion::Flag},
    {"stencil", kContext, "stencil", Conversion::Flag},
    {"stencil-buffer", kContext, "stencil", Conversion::Flag},
    {"vsync", kContext, "vsync", Conversion::Flag},
    {"width", kWindow, "width", Conversion::Integer},
    {"x", kWindow, "x", Conversion::Integer},
    {"y", kWindow, "y", Conversion::Integer},
};

runtime::Dynamic integerValue(std::string_view value) {
    const std::optional<int32_t> number = runtime::parseInteger(value);
    // Text that does not parse gives null rather than 0, so "--window-width=abc" sets width to
    // null.
    return number ? runtime::Dynamic(*number) : runtime::Dynamic();
}

} // namespace

const WindowOption* WindowOption::find(std::string_view name) {
    for (const WindowOption& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

runtime::Dynamic WindowOption::convert(std::string_view value) const {
    switch (conversion) {
    // Only the exact lowercase text "true" gives true; "1" or "TRUE" gives false.
    case Conversion::Flag: return runtime::Dynamic(value == "true");
    case Conversion::Integer: return integerValue(value);
    case Conversion::Background:
        return value.empty() || value == "null" ? runtime::Dynamic() : integerValue(value);
    case Conversion::Text: break;
    }
    return runtime::Dynamic(value);
}

} // namespace lime::system

#include "openfl/display/Application.hpp"

#include "lime/system/NativeApi.hpp"
#include "openfl/Lib.hpp"
#include "openfl/utils/Timer.hpp"
#include "runtime/Error.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace openfl::display {

namespace {
using runtime::Dynamic;
using runtime::Object;

int intField(const Object* from, const char* name, int fallback) {
    if (!from) return fallback;
    const Dynamic v = from->getFieldByName(name);
    if (v.isInt()) return v.asInt();
    return v.isFloat() ? static_cast<int>(v.asFloat()) : fallback;
}

int flagField(const Object* from, const char* name, bool fallback) {
    if (!from) return fallback ? 1 : 0;
    const Dynamic v = from->getFieldByName(name);
    return (v.isBool() ? v.asBool() : fallback) ? 1 : 0;
}

std::string textField(const Object* from, const char* name) {
    const Dynamic v = from ? from->getFieldByName(name) : Dynamic();
    return v.isNull() ? std::string() : v.toText();
}

std::optional<uint32_t> backgroundOf(const Object* context) {
    const Dynamic v = context ? context->getFieldByName("background") : Dynamic();
    if (v.isInt()) return static_cast<uint32_t>(v.asInt()) & 0xFFFFFF;
    if (v.isFloat()) return static_cast<uint32_t>(static_cast<int64_t>(v.asFloat())) & 0xFFFFFF;
    return std::nullopt;
}

lime_window_config configFrom(const Object& window, const Object* context, const std::string& title) {
    lime_window_config c{};
    c.title = title.c_str();
    c.width = intField(&window, "width", 0);
    c.height = intField(&window, "height", 0);
    c.fullscreen = flagField(&window, "fullscreen", false);
    c.resizable = flagField(&window, "resizable", false);
    c.borderless = flagField(&window, "borderless", false);
    c.hidden = flagField(&window, "hidden", false);
    c.maximized = flagField(&window, "maximized", false);
    c.minimized = flagField(&window, "minimized", false);
    c.always_on_top = flagField(&window, "alwaysOnTop", false);
    c.allow_high_dpi = flagField(&window, "allowHighDPI", false);
    c.hardware = flagField(context, "hardware", true);
    c.vsync = flagField(context, "vsync", false);
    c.depth = flagField(context, "depth", true);
    c.stencil = flagField(context, "stencil", true);
    c.antialiasing = intField(context, "antialiasing", 0);
    c.color_depth = intField(context, "colorDepth", 0); // null asks for no particular depth
    return c;
}

// A window made not resizable keeps its content at the size asked for, scaled into the window.
std::pair<int, int> fixedStageSize(const Object& window) {
    const Dynamic resizable = window.getFieldByName("resizable");
    if (!resizable.isBool() || resizable.asBool()) return {0, 0};
    return {intField(&window, "width", 0), intField(&window, "height", 0)};
}

// What the context became: the attribute names software rendering "cairo".
const char* contextTypeName(lime_window* handle) {
    const std::string_view obtained = lime::system::native().lime_window_get_context_type(handle);
    return obtained == "opengl" ? "opengl" : "cairo";
}
} // namespace

Application::Application() { Lib::current(); }

std::shared_ptr<Window> Application::createWindow(const runtime::ObjectPtr& attributes) {
    const runtime::ObjectPtr none = runtime::AnonObject::make();
    const Object& window = attributes ? *attributes : *none;
    const runtime::ObjectPtr context = window.getFieldByName("context").asObject();
    const std::string title = textField(&window, "title");
    const std::optional<uint32_t> background = backgroundOf(context.get());
    lime_window_config config = configFrom(window, context.get(), title);
    config.has_background = background.has_value() ? 1 : 0;
    config.background = background.value_or(0);
    lime_window* handle = lime::system::native().lime_window_create(&config);
    if (!handle) runtime::throwError(windowCreateFailed);
    if (context) context->setFieldByName("type", contextTypeName(handle));
    setFrameRate(intField(&window, "frameRate", frameRate()));
    const auto [fixedWidth, fixedHeight] = fixedStageSize(window);
    auto created = std::make_shared<Window>(*this, handle, title, background, fixedWidth, fixedHeight);
    addWindow(created);
    return created;
}

void Application::update(double deltaMs) {
    utils::Timer::serviceTimers();
    lime::app::Application::update(deltaMs);
}

void Application::resumed(double inactiveMs) { utils::Timer::delayRunningTimers(inactiveMs); }

} // namespace openfl::display

/*
 * Turns a script's window attribute object into native window attributes, creates and adds the
 * Window, and inserts the display layer's timer servicing into the media-layer update loop. The
 * field readers accept a null object or a value of the wrong type and return a fallback, so sparse
 * or missing attributes yield defaults. createWindow throws when the native window did not open.
 * Only on success does it write the obtained context type back into the script's context object.
 */
#include "openfl/display/Application.hpp"

#include "lime/system/NativeLibrary.hpp"
#include "openfl/Lib.hpp"
#include "openfl/utils/Timer.hpp"
#include "runtime/Error.hpp"

#include <optional>
#include <string>
#include <utility>

namespace openfl::display {

namespace {
using runtime::Dynamic;
using runtime::Object;

// Ints are used as they are and floats are truncated toward zero, so a width of 640.9 gives 640.
// Any other value, or no object, gives the fallback.
int intField(const Object* from, const char* name, int fallback) {
    if (!from) return fallback;
    const Dynamic v = from->getFieldByName(name);
    if (v.isInt()) return v.asInt();
    return v.isFloat() ? static_cast<int>(v.asFloat()) : fallback;
}

// Only a real bool counts; a number or a string in the field gives the fallback.
bool flagField(const Object* from, const char* name, bool fallback) {
    if (!from) return fallback;
    const Dynamic v = from->getFieldByName(name);
    return v.isBool() ? v.asBool() : fallback;
}

// Null becomes the empty string; any other value goes through toText, so a numeric title becomes
// its text.
std::string textField(const Object* from, const char* name) {
    const Dynamic v = from ? from->getFieldByName(name) : Dynamic();
    return v.isNull() ? std::string() : v.toText();
}

// Keeps the low 24 bits, so 0xFF336699 gives 0x336699. A float is truncated through int64 first,
// so -1.0 gives 0xFFFFFF. A non-numeric value or no context means no background.
std::optional<uint32_t> backgroundOf(const Object* context) {
    const Dynamic v = context ? context->getFieldByName("background") : Dynamic();
    if (v.isInt()) return static_cast<uint32_t>(v.asInt()) & 0xFFFFFF;
    if (v.isFloat()) return static_cast<uint32_t>(static_cast<int64_t>(v.asFloat())) & 0xFFFFFF;
    return std::nullopt;
}

// Window fields default to false and 0. Context fields default to hardware, depth and stencil on
// and vsync off, and a null context gives all of these defaults.
lime::ui::WindowAttributes attributesFrom(const Object& window, const Object* context,
                                          const std::string& title) {
    lime::ui::WindowAttributes a;
    a.title = title;
    a.width = intField(&window, "width", 0);
    a.height = intField(&window, "height", 0);
    a.fullscreen = flagField(&window, "fullscreen", false);
    a.resizable = flagField(&window, "resizable", false);
    a.borderless = flagField(&window, "borderless", false);
    a.hidden = flagField(&window, "hidden", false);
    a.maximized = flagField(&window, "maximized", false);
    a.minimized = flagField(&window, "minimized", false);
    a.alwaysOnTop = flagField(&window, "alwaysOnTop", false);
    a.allowHighDPI = flagField(&window, "allowHighDPI", false);
    a.hardware = flagField(context, "hardware", true);
    a.vsync = flagField(context, "vsync", false);
    a.depth = flagField(context, "depth", true);
    a.stencil = flagField(context, "stencil", true);
    a.antialiasing = intField(context, "antialiasing", 0);
    a.colorDepth = intField(context, "colorDepth", 0); // null asks for no particular depth
    return a;
}

// A window made not resizable keeps its content at the size asked for, scaled into the window.
std::pair<int, int> fixedStageSize(const Object& window) {
    // Only an explicit false counts: a missing or non-bool resizable gives {0, 0}, a freely sized
    // stage. A false one takes width and height from the window, each 0 when absent.
    const Dynamic resizable = window.getFieldByName("resizable");
    if (!resizable.isBool() || resizable.asBool()) return {0, 0};
    return {intField(&window, "width", 0), intField(&window, "height", 0)};
}

// A failure's text followed by the platform's reason for it, when it gives one.
std::string withReason(const std::string& text, const std::string& reason) {
    return reason.empty() ? text : text + ": " + reason;
}

// What the context became: the attribute names software rendering "cairo".
const char* contextTypeName(const lime::ui::Window& window) {
    // Any context type other than "opengl" is reported as "cairo".
    return window.contextType() == "opengl" ? "opengl" : "cairo";
}
} // namespace

// Calls Lib::current for its side effect: with no stage yet, this makes the root clip that Lib
// keeps for that case.
Application::Application() { Lib::current(); }

std::shared_ptr<Window> Application::createWindow(const runtime::ObjectPtr& attributes) {
    // Null attributes are read as an empty anonymous object, so every field read below sees null
    // and takes its default.
    const runtime::ObjectPtr none = runtime::AnonObject::make();
    const Object& window = attributes ? *attributes : *none;
    // context may be null; every reader below and backgroundOf accept a null context.
    const runtime::ObjectPtr context = window.getFieldByName("context").asObject();
    const std::string title = textField(&window, "title");
    const std::optional<uint32_t> background = backgroundOf(context.get());
    lime::ui::WindowAttributes made = attributesFrom(window, context.get(), title);
    made.hasBackground = background.has_value();
    made.background = background.value_or(0);
    const auto [fixedWidth, fixedHeight] = fixedStageSize(window);
    auto created = std::make_shared<Window>(*this, made, background, fixedWidth, fixedHeight);
    // closed() right after construction means the native window was not made. The message then
    // gets ": " plus NativeLibrary's last error when that is not empty.
    if (created->closed())
        runtime::throwError(withReason(windowCreateFailed, lime::system::NativeLibrary::lastError()));
    // Written only after the throw check, so a failed creation leaves the script's context object
    // unchanged.
    if (context) context->setFieldByName("type", contextTypeName(*created));
    // The current frame rate is the fallback, so a missing frameRate keeps it.
    setFrameRate(intField(&window, "frameRate", frameRate()));
    addWindow(created);
    return created;
}

void Application::update(double deltaMs) {
    // Due timers are serviced before the base class's update runs.
    utils::Timer::serviceTimers();
    lime::app::Application::update(deltaMs);
}

// The inactive time is handed to the timers, which move every running timer on by it.
void Application::resumed(double inactiveMs) { utils::Timer::delayRunningTimers(inactiveMs); }

} // namespace openfl::display

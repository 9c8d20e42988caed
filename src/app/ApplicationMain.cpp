/*
 * Starts the game from an optional configuration object. main registers create as the "quillfen"
 * entry point and then calls create once itself with no configuration. create sets up the manifest
 * resources and metadata, builds the window attributes from the defaults, the configuration and
 * the command line, opens the window, and runs the preload and the application loop until exit.
 * Loading moves through a chain of callbacks: the application preloader's progress goes to
 * onLoadProgress and its completion to onLibrariesLoaded. That starts the display preloader, whose
 * own completion reaches onPreloaderDone and then start, which builds the document class on the
 * stage.
 */
#include "app/ApplicationMain.hpp"

#include "app/DocumentClass.hpp"
#include "app/ManifestResources.hpp"
#include "lime/system/System.hpp"
#include "lime/ui/Window.hpp"
#include "openfl/display/Application.hpp"
#include "openfl/display/DefaultPreloader.hpp"
#include "openfl/display/MovieClip.hpp"
#include "openfl/display/Preloader.hpp"
#include "openfl/display/Stage.hpp"
#include "openfl/events/FullScreenEvent.hpp"

#include <utility>

using runtime::AnonObject;
using runtime::Dynamic;
using runtime::ObjectPtr;

namespace {

// One key and value copied into the application's meta table, in array order, before the window
// exists.
struct MetaEntry {
    const char* key;
    const char* value;
};
constexpr MetaEntry metadata[] = {
    {"build", "128"},     {"company", "tesmor"},       {"file", "quillfen"},
    {"name", "quillfen"}, {"packageName", "quillfen"}, {"version", "1.0.0"},
};

// Returns a new anonymous object on each call, so a caller can change the result without touching
// the defaults that later calls return.
ObjectPtr objectWith(std::initializer_list<std::pair<const char*, Dynamic>> fields) {
    auto object = AnonObject::make();
    for (const auto& [name, value] : fields) object->setFieldByName(name, value);
    return object;
}

} // namespace

void ApplicationMain::main() {
    // The entry point takes its configuration from the first argument, if there is one; with no
    // arguments it runs create with no configuration.
    lime::system::System::registerEntryPoint(
        "quillfen", std::make_shared<const runtime::Function>([](const std::vector<Dynamic>& args) {
            create(args.empty() ? nullptr : args[0].asObject());
            return Dynamic();
        }));
    create(nullptr);
}

// x and y start null rather than a number, and parameters gets a new empty object on each call.
runtime::ObjectPtr ApplicationMain::windowAttributes() {
    return objectWith({
        {"allowHighDPI", false},
        {"alwaysOnTop", false},
        {"borderless", false},
        {"element", nullptr},
        {"frameRate", 60},
        {"fullscreen", false},
        {"height", 600},
        {"hidden", false},
        {"maximized", false},
        {"minimized", false},
        {"parameters", AnonObject::make()},
        {"resizable", true},
        {"title", "quillfen"},
        {"width", 800},
        {"x", nullptr},
        {"y", nullptr},
    });
}

runtime::ObjectPtr ApplicationMain::contextAttributes() {
    return objectWith({
        {"antialiasing", 0},
        {"background", 0},
        {"colorDepth", 32},
        {"depth", true},
        {"hardware", true},
        {"stencil", true},
        {"type", nullptr},
        {"vsync", false},
    });
}

// Each configuration field goes to the window if the window has a field of that name, or else to
// the nested context. Names that neither has are dropped. For example, {width: 1024, vsync: true,
// foo: 1} sets window.width and context.vsync and ignores foo. The context must already be
// attached.
void ApplicationMain::applyConfiguration(const runtime::Object& config, runtime::Object& window) {
    for (const std::string& name : config.listFieldNames()) {
        if (window.hasFieldByName(name)) {
            window.setFieldByName(name, config.getFieldByName(name));
        } else if (ObjectPtr context = window.getFieldByName("context").asObject();
                   context && context->hasFieldByName(name)) {
            context->setFieldByName(name, config.getFieldByName(name));
        }
    }
}

void ApplicationMain::create(const runtime::ObjectPtr& config) {
    auto app = std::make_shared<openfl::display::Application>();
    ManifestResources::init(config);
    for (const MetaEntry& entry : metadata) app->meta.set(entry.key, entry.value);
    ObjectPtr attributes = windowAttributes();
    attributes->setFieldByName("context", contextAttributes());
    // The configuration and the command line are applied only while the application has no window
    // yet; otherwise createWindow gets the bare defaults.
    if (!app->window) {
        if (config) applyConfiguration(*config, *attributes);
        // This runs after the configuration, so an option on the command line overrides a
        // configuration field with the same name.
        lime::system::System::parseArguments(attributes);
    }
    app->createWindow(attributes);
    auto display = std::make_shared<openfl::display::DefaultPreloader>();
    auto preloader = std::make_shared<openfl::display::Preloader>(display);
    // The callbacks hold the display preloader by shared pointer, which keeps it alive for as long
    // as the application preloader keeps these callbacks.
    app->preloader->onProgress.add(
        [preloader](int32_t loaded, int32_t total) { onLoadProgress(*preloader, loaded, total); });
    app->preloader->onComplete.add([preloader] { onLibrariesLoaded(*preloader); });
    // A weak pointer, so the callback never keeps the stage alive; if the stage is gone by then,
    // completion does nothing.
    std::weak_ptr<openfl::display::Stage> stage =
        std::dynamic_pointer_cast<openfl::display::Stage>(app->window->stage->shared_from_this());
    preloader->onComplete.add([stage] {
        if (auto target = stage.lock()) onPreloaderDone(*target);
    });
    for (const auto& library : *ManifestResources::preloadLibraries) app->preloader->addLibrary(library);
    for (const std::string& name : *ManifestResources::preloadLibraryNames)
        app->preloader->addLibraryName(name);
    app->preloader->load();
    // exec runs the application loop, and its return code becomes the process exit code.
    const int code = app->exec();
    lime::system::System::exit(code);
}

void ApplicationMain::onLoadProgress(openfl::display::Preloader& preloader, int32_t loaded, int32_t total) {
    preloader.update(loaded, total);
}

void ApplicationMain::onLibrariesLoaded(openfl::display::Preloader& preloader) { preloader.start(); }

void ApplicationMain::onPreloaderDone(openfl::display::Stage& stage) { start(stage); }

void ApplicationMain::start(openfl::display::Stage& stage) {
    using namespace openfl::display;
    try {
        // The stage's first child is reused when it is a container; otherwise a new MovieClip is
        // added and becomes the document's parent.
        auto current = std::dynamic_pointer_cast<DisplayObjectContainer>(stage.getChildAt(0));
        if (!current) {
            current = std::make_shared<MovieClip>();
            stage.addChild(current);
        }
        DocumentClass::create(*current);
        openfl::events::Event resize(openfl::events::Event::RESIZE, false, false);
        stage.dispatchEvent(resize);
        // A full-screen event is sent only if the window is already full screen when the document
        // starts.
        if (stage.window() && stage.window()->fullscreen()) {
            openfl::events::FullScreenEvent full(openfl::events::FullScreenEvent::FULL_SCREEN, false, false,
                                                 true, true);
            stage.dispatchEvent(full);
        }
    } catch (...) {
        // Any exception from building the document goes to the stage's error handler instead of
        // escaping the preloader callback.
        stage.handleError(std::current_exception());
    }
}

runtime::ClassInfo ApplicationMain::classInfo() {
    runtime::ClassInfo info;
    info.name = "ApplicationMain";
    info.staticNames = {"main", "create", "start", "onLoadProgress", "onLibrariesLoaded", "onPreloaderDone"};
    return info;
}

// ApplicationMain: the start-up class. Holds the compiled-in configuration (metadata, window and
// context attributes) and runs start-up from main() to the running event loop; start() hands
// the stage to the game once the start-up library is loaded. Statics only; main thread.
#pragma once

#include "runtime/ClassRegistry.hpp"
#include "runtime/Object.hpp"

#include <cstdint>

namespace openfl::display {
class Preloader;
class Stage;
} // namespace openfl::display

class ApplicationMain {
public:
    ApplicationMain() = delete;

    // Registers create under "quillfen" and calls create with null.
    static void main();
    // Start-up. Returns only when the exit after the event loop is cancelled.
    static void create(const runtime::ObjectPtr& config);
    // The hand-over: one DocumentClass in the stage's root clip, then "resize" (and
    // "fullScreen" in full screen) on the stage. Errors go to the stage's error handling.
    static void start(openfl::display::Stage& stage);

    // The start-up listeners.
    static void onLoadProgress(openfl::display::Preloader& preloader, int32_t loaded, int32_t total);
    static void onLibrariesLoaded(openfl::display::Preloader& preloader);
    static void onPreloaderDone(openfl::display::Stage& stage);

    // The compiled-in attribute sets, new on every call.
    static runtime::ObjectPtr windowAttributes();
    static runtime::ObjectPtr contextAttributes();
    // Copies each field of config that the window attributes, or else their context attributes,
    // have; other names are ignored.
    static void applyConfiguration(const runtime::Object& config, runtime::Object& window);

    static runtime::ClassInfo classInfo();
};

/*
 * Builds the display layer's class entries and adds them to the class registry, each entry pairing
 * a full name with its base's full name, where an empty base means none. Entries from classInfoOf,
 * a class's own classInfo, or the event and bitmap-data helpers get a create function. Entries
 * from named get no create function here. registerClasses builds the list fresh and moves each
 * entry into the registry.
 */
#include "openfl/OpenflClasses.hpp"

#include "openfl/display/Bitmap.hpp"
#include "openfl/display/MovieClip.hpp"
#include "openfl/display/SimpleButton.hpp"
#include "openfl/events/FullScreenEvent.hpp"
#include "openfl/events/MouseEvent.hpp"
#include "openfl/events/ProgressEvent.hpp"
#include "openfl/events/TimerEvent.hpp"
#include "openfl/events/UncaughtErrorEvent.hpp"
#include "openfl/media/Sound.hpp"
#include "openfl/media/SoundTransform.hpp"
#include "openfl/text/Font.hpp"
#include "openfl/text/TextField.hpp"
#include "openfl/text/TextFormat.hpp"
#include "runtime/ClassRegistry.hpp"

#include <vector>

namespace openfl {

namespace {
runtime::ClassInfo named(const char* name, const char* base) { return runtime::namedClassInfo(name, base); }

using runtime::argAt;
// Reads an optional bool argument: the fallback when argument i is null, otherwise its bool value.
bool flag(const std::vector<runtime::Dynamic>& args, size_t i, bool fallback) {
    return argAt(args, i).isNull() ? fallback : argAt(args, i).asBool();
}
// An event class made from (type, bubbles, cancelable).
template <class E>
runtime::ClassInfo eventClass(const char* name, const char* base, bool bubbles, bool cancelable = false) {
    // The class's default bubbles and cancelable values are captured, so a script may pass only
    // the type. For example, a MouseEvent made from a type alone bubbles, and an
    // UncaughtErrorEvent also comes out cancelable.
    runtime::ClassInfo info = named(name, base);
    info.create = [bubbles, cancelable](const std::vector<runtime::Dynamic>& a) -> runtime::ObjectPtr {
        // Argument 0 is the event type; arguments 1 and 2 override the captured defaults when not
        // null.
        return std::make_shared<E>(argAt(a, 0).asString(), flag(a, 1, bubbles), flag(a, 2, cancelable));
    };
    return info;
}
runtime::ClassInfo bitmapDataClass() {
    runtime::ClassInfo info = named("openfl.display.BitmapData", "");
    // Arguments are (width, height, transparent, fillColor). A null transparent gives true and a
    // null fill gives 0xFFFFFFFF, the same defaults the BitmapData constructor has.
    info.create = [](const std::vector<runtime::Dynamic>& a) -> runtime::ObjectPtr {
        const runtime::Dynamic fill = argAt(a, 3);
        // The fill is read as an int and cast to uint32, so a script fill of -1 arrives as
        // 0xFFFFFFFF.
        return std::make_shared<display::BitmapData>(
            argAt(a, 0).asInt(), argAt(a, 1).asInt(), flag(a, 2, true),
            fill.isNull() ? 0xFFFFFFFFu : static_cast<uint32_t>(fill.asInt()));
    };
    return info;
}

// Bases are matched by name only, so an entry may come before its base, as DefaultPreloader comes
// before Sprite.
std::vector<runtime::ClassInfo> openflClasses() {
    return {
        named("openfl.display.Application", "lime.app.Application"),
        named("openfl.display.Window", "lime.ui.Window"),
        named("openfl.display.Preloader", ""),
        named("openfl.display.DefaultPreloader", "openfl.display.Sprite"),
        text::Font::classInfo(),
        text::TextField::classInfo(),
        text::TextFormat::classInfo(),
        runtime::classInfoOf<events::EventDispatcher>("openfl.events.EventDispatcher", ""),
        runtime::classInfoOf<display::DisplayObject>("openfl.display.DisplayObject",
                                                     "openfl.events.EventDispatcher"),
        runtime::classInfoOf<display::InteractiveObject>("openfl.display.InteractiveObject",
                                                         "openfl.display.DisplayObject"),
        runtime::classInfoOf<display::DisplayObjectContainer>("openfl.display.DisplayObjectContainer",
                                                              "openfl.display.InteractiveObject"),
        runtime::classInfoOf<display::Sprite>("openfl.display.Sprite",
                                              "openfl.display.DisplayObjectContainer"),
        runtime::classInfoOf<display::MovieClip>("openfl.display.MovieClip", "openfl.display.Sprite"),
        named("openfl.display.Stage", "openfl.display.DisplayObjectContainer"),
        runtime::classInfoOf<display::Bitmap>("openfl.display.Bitmap", "openfl.display.DisplayObject"),
        bitmapDataClass(),
        runtime::classInfoOf<display::SimpleButton>("openfl.display.SimpleButton",
                                                    "openfl.display.InteractiveObject"),
        runtime::classInfoOf<display::LoaderInfo>("openfl.display.LoaderInfo",
                                                  "openfl.events.EventDispatcher"),
        runtime::classInfoOf<events::UncaughtErrorEvents>("openfl.events.UncaughtErrorEvents",
                                                          "openfl.events.EventDispatcher"),
        eventClass<events::Event>("openfl.events.Event", "", false),
        eventClass<events::MouseEvent>("openfl.events.MouseEvent", "openfl.events.Event", true),
        eventClass<events::FullScreenEvent>("openfl.events.FullScreenEvent", "openfl.events.Event", false),
        eventClass<events::ProgressEvent>("openfl.events.ProgressEvent", "openfl.events.Event", false),
        eventClass<events::UncaughtErrorEvent>("openfl.events.UncaughtErrorEvent", "openfl.events.Event",
                                               true, true),
        eventClass<events::TimerEvent>("openfl.events.TimerEvent", "openfl.events.Event", false),
        runtime::classInfoOf<media::Sound>("openfl.media.Sound", "openfl.events.EventDispatcher"),
        named("openfl.media.SoundChannel", "openfl.events.EventDispatcher"),
        named("openfl.media.SoundMixer", ""),
        runtime::classInfoOf<media::SoundTransform>("openfl.media.SoundTransform", ""),
        named("openfl.utils.AssetCache", ""),
        named("openfl.utils.Assets", ""),
    };
}
} // namespace

// Each call builds a new list and moves every entry into the registry; what happens to names added
// a second time is up to ClassRegistry::add.
void registerClasses() {
    for (runtime::ClassInfo& info : openflClasses()) runtime::ClassRegistry::instance().add(std::move(info));
}

} // namespace openfl

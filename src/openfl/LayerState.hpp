// openfl::LayerState: the display layer's process-wide state, owned in one place: the live
// stages, the running timers, the sound mixer, the registered fonts, the fonts opened for
// families and the asset cache. Each part is reached only by the class it serves. Main thread
// only.
#pragma once

#include "lime/text/Font.hpp"
#include "openfl/media/SoundChannel.hpp"
#include "openfl/media/SoundTransform.hpp"
#include "openfl/utils/AssetCache.hpp"
#include "runtime/StringKeyMap.hpp"

#include <memory>
#include <string>
#include <vector>

namespace lime::app {
class Application;
}

namespace openfl {

namespace display {
class Stage;
}
namespace text {
class Font;
}
namespace utils {
class Timer;
}

class LayerState {
public:
    static LayerState& instance();

    // Back to what a new process has, the media layer's state too. Stages and timers belong to
    // their objects and stay listed while those live: see leftovers.
    static void reset();
    // What a reset cannot take back, in words ("2 live stages"); empty when the state is fresh.
    static std::vector<std::string> leftovers();

    // Live stages in the order they were made; the last one is current.
    std::vector<display::Stage*> liveStages;
    // Running timers in the order they were started; the servicing fires them in that order.
    std::vector<utils::Timer*> runningTimers;
    struct Mixer {
        media::SoundTransform transform;
        std::vector<std::shared_ptr<media::SoundChannel>> active;
        const lime::app::Application* listening = nullptr;
        std::weak_ptr<int> listenToken; // expires with the application's event
    } mixer;
    struct Fonts {
        std::vector<std::shared_ptr<text::Font>> list;
        runtime::StringKeyMap<std::shared_ptr<text::Font>> byName;
    } registeredFonts;
    // Per family: the font opened for it, or nullptr when neither a file nor a fallback opened.
    runtime::StringKeyMap<std::shared_ptr<const lime::text::Font>> openedFonts;
    utils::AssetCache assetCache;
};

} // namespace openfl

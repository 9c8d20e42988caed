// openfl.display.Preloader: shows a loading display in the root clip while the start-up
// libraries load. update() passes progress on; start() asks the display to finish ("complete",
// cancelable); once the display sends "unload" (at once when it does not cancel), it leaves the
// root clip and onComplete is signalled, at most once. Main thread only.
#pragma once

#include "lime/app/Event.hpp"
#include "openfl/display/DisplayObject.hpp"

#include <cstdint>
#include <memory>

namespace openfl::display {

class Preloader {
public:
    // Adds the display (may be null) to the root clip.
    explicit Preloader(DisplayObjectPtr display);
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;
    ~Preloader();

    // The amounts go to the root clip's loader information and, as "progress", to the display.
    void update(int32_t loaded, int32_t total);
    void start();

    bool ready() const { return ready_; }
    bool complete() const { return complete_; }
    // Null once the display has gone.
    const DisplayObjectPtr& display() const { return display_; }

    lime::app::Event<> onComplete;

private:
    void onDisplayUnload(events::Event& event);
    void finish();

    DisplayObjectPtr display_;
    bool ready_ = false;
    bool complete_ = false;
};

} // namespace openfl::display

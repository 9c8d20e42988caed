/*
 * Drives a loading display through start-up. The constructor registers an "unload" listener and
 * puts the display into the root clip. update writes the amounts into the root clip's loader info
 * and sends them to the display as "progress". start marks the preloader ready, then dispatches a
 * cancelable "complete" and, unless that is cancelled, "unload". The unload handler removes the
 * display and calls finish once ready, and finish signals onComplete at most once.
 */
#include "openfl/display/Preloader.hpp"

#include "openfl/Lib.hpp"
#include "openfl/events/ProgressEvent.hpp"

namespace openfl::display {

Preloader::Preloader(DisplayObjectPtr display) : display_(std::move(display)) {
    // With a null display nothing is added, and start finishes at once.
    if (!display_) return;
    display_->addEventListener(events::Event::UNLOAD,
                               events::Listener::bind(this, &Preloader::onDisplayUnload));
    Lib::current()->addChild(display_);
}

Preloader::~Preloader() {
    // Runs only while the display is still held, since onDisplayUnload already removes the
    // listener and clears display_.
    if (display_)
        display_->removeEventListener(events::Event::UNLOAD,
                                      events::Listener::bind(this, &Preloader::onDisplayUnload));
}

void Preloader::update(int32_t loaded, int32_t total) {
    // The loader info may be null; the display still gets the progress.
    if (const auto& info = Lib::current()->loaderInfo()) {
        info->bytesLoaded = loaded;
        info->bytesTotal = total;
    }
    if (!display_) return;
    events::ProgressEvent progress(events::ProgressEvent::PROGRESS, true, true, loaded, total);
    display_->dispatchEvent(progress);
}

void Preloader::start() {
    // Set before dispatching, so an "unload" sent from a "complete" listener already finishes.
    ready_ = true;
    if (!display_) {
        finish();
        return;
    }
    // Keeps the display alive through a listener that lets it go.
    DisplayObjectPtr display = display_;
    events::Event complete(events::Event::COMPLETE, true, true);
    display->dispatchEvent(complete);
    // display_ is checked again because a "complete" listener may already have unloaded the
    // display.
    if (!complete.isDefaultPrevented() && display_) {
        events::Event unload(events::Event::UNLOAD, false, false);
        display->dispatchEvent(unload);
    }
}

// If the display unloads before start, it leaves but finish waits; start then finds display_ null
// and finishes at once.
void Preloader::onDisplayUnload(events::Event&) {
    if (!display_) return;
    // Clearing display_ first makes a nested "unload" return early.
    DisplayObjectPtr display = std::move(display_);
    display->removeEventListener(events::Event::UNLOAD,
                                 events::Listener::bind(this, &Preloader::onDisplayUnload));
    if (DisplayObjectContainer* parent = display->parent()) parent->removeChild(display.get());
    if (ready_) finish();
}

void Preloader::finish() {
    // This guard keeps onComplete to a single signal.
    if (complete_) return;
    complete_ = true;
    onComplete.dispatch();
}

} // namespace openfl::display

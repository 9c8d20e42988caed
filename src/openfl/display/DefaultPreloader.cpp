/*
 * Lays out a track and a bar, each a 1×1 bitmap scaled to its size, centred on the stage, and
 * keeps them in step with stage resizes and load progress. The resize listener sits on the stage,
 * so it is added on joining a stage and removed on leaving, on re-adding and on destruction.
 * followed_ is a weak link, so a stage that is already gone is not touched. Progress sets the
 * bar's width as a share of the track, and each frame pulses the track's alpha until complete
 * arrives.
 */
#include "openfl/display/DefaultPreloader.hpp"

#include "openfl/display/Stage.hpp"

#include <algorithm>
#include <cmath>

namespace openfl::display {

namespace {
using events::Listener;

// Light on a dark background, dark on a light one.
uint32_t barColourFor(uint32_t backgroundRgb) {
    // Weighted brightness of the background. Mid grey 0x808080 gives exactly 128, which counts as
    // light and gets a black bar.
    const double luminance = 0.299 * ((backgroundRgb >> 16) & 0xFF) + 0.587 * ((backgroundRgb >> 8) & 0xFF) +
                             0.114 * (backgroundRgb & 0xFF);
    return luminance < 128 ? 0xFFFFFFFFu : 0xFF000000u;
}

// The track's resting alpha; the pulse swings 0.1 either side of it.
constexpr double trackAlpha = 0.25;
} // namespace

DefaultPreloader::DefaultPreloader() {
    addEventListener(events::Event::ADDED_TO_STAGE, Listener::bind(this, &DefaultPreloader::onAddedToStage));
    addEventListener(events::Event::REMOVED_FROM_STAGE,
                     Listener::bind(this, &DefaultPreloader::onRemovedFromStage));
    addEventListener(events::ProgressEvent::PROGRESS, Listener::bind(this, &DefaultPreloader::onProgress));
    addEventListener(events::Event::COMPLETE, Listener::bind(this, &DefaultPreloader::onComplete));
    addEventListener(events::Event::ENTER_FRAME, Listener::bind(this, &DefaultPreloader::onEnterFrame));
}

DefaultPreloader::~DefaultPreloader() { stopFollowingStage(); }

void DefaultPreloader::onAddedToStage(events::Event&) {
    // Drops the previous stage's listener first, so moving to another stage does not leave it
    // listening there.
    stopFollowingStage();
    if (Stage* onStage = stage()) {
        onStage->addEventListener(events::Event::RESIZE,
                                  Listener::bind(this, &DefaultPreloader::onStageResize));
        // Held weakly, so the preloader does not keep the stage alive and later removal skips a
        // stage that has gone.
        followed_ = onStage->shared();
    }
    layout();
}

void DefaultPreloader::onRemovedFromStage(events::Event&) { stopFollowingStage(); }

void DefaultPreloader::onStageResize(events::Event&) { layout(); }

void DefaultPreloader::stopFollowingStage() {
    if (auto followed = followed_.lock())
        followed->removeEventListener(events::Event::RESIZE,
                                      Listener::bind(this, &DefaultPreloader::onStageResize));
    followed_.reset();
}

void DefaultPreloader::layout() {
    const Stage* onStage = stage();
    if (!onStage) return;
    const double width = onStage->stageWidth(), height = onStage->stageHeight();
    const uint32_t colour = barColourFor(onStage->color());
    // The bitmaps are made on the first layout only, with their colour fixed from the stage colour
    // at that moment; later layouts only rescale them.
    if (!track_) {
        track_ = std::make_shared<Bitmap>(std::make_shared<BitmapData>(1, 1, true, colour));
        bar_ = std::make_shared<Bitmap>(std::make_shared<BitmapData>(1, 1, true, colour));
        track_->setAlpha(trackAlpha);
        addChild(track_);
        addChild(bar_);
    }
    // For example, an 800×600 stage gives a bar 480 wide, placed at x 160 and y 298.
    barWidth_ = std::round(width * barShareOfWidth);
    setX(std::round((width - barWidth_) / 2));
    setY(std::round((height - barHeight) / 2));
    // The 1×1 bitmaps turn scale directly into size in pixels.
    track_->setScaleX(barWidth_);
    track_->setScaleY(barHeight);
    bar_->setScaleY(barHeight);
    showProgress();
}

void DefaultPreloader::showProgress() {
    // The bar's scale is the track width times progress, so 0.5 on a 480 track gives 240.
    if (bar_) bar_->setScaleX(barWidth_ * progress_);
}

void DefaultPreloader::onProgress(events::ProgressEvent& event) {
    // A total of zero or less shows no progress. The ratio is clamped, so loaded bytes beyond the
    // total show a full bar.
    progress_ = event.bytesTotal > 0 ? std::clamp(event.bytesLoaded / event.bytesTotal, 0.0, 1.0) : 0.0;
    showProgress();
}

void DefaultPreloader::onEnterFrame(events::Event&) {
    // There is nothing to pulse before the first layout or after complete.
    if (!animating_ || !track_) return;
    ++frames_;
    // sin(frames × 0.1) repeats about every 63 frames, keeping alpha between 0.15 and 0.35.
    track_->setAlpha(trackAlpha + 0.1 * std::sin(frames_ * 0.1));
}

void DefaultPreloader::onComplete(events::Event& event) {
    // Cancels complete's default action, then dispatches a non-bubbling, non-cancelable unload
    // event to this preloader.
    event.preventDefault();
    animating_ = false;
    removeEventListener(events::Event::ENTER_FRAME, Listener::bind(this, &DefaultPreloader::onEnterFrame));
    events::Event unload(events::Event::UNLOAD, false, false);
    dispatchEvent(unload);
}

} // namespace openfl::display

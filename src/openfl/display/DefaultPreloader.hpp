// openfl.display.DefaultPreloader: the default loading display, a thin progress bar centred over
// the stage background (again whenever the stage's size changes), its track gently pulsing
// while loading goes on. On "complete" it cancels
// the event, stops the pulse and sends "unload" to itself. Main thread only.
#pragma once

#include "openfl/display/Bitmap.hpp"
#include "openfl/display/Sprite.hpp"
#include "openfl/events/ProgressEvent.hpp"

namespace openfl::display {

class DefaultPreloader : public Sprite {
public:
    DefaultPreloader();
    ~DefaultPreloader() override;
    std::string className() const override { return "openfl.display.DefaultPreloader"; }

    // The part loaded, 0 to 1, as the bar shows it.
    double progress() const { return progress_; }
    bool animating() const { return animating_; }

    static constexpr double barHeight = 4;
    static constexpr double barShareOfWidth = 0.6;

private:
    void onAddedToStage(events::Event& event);
    void onRemovedFromStage(events::Event& event);
    void onStageResize(events::Event& event);
    void stopFollowingStage();
    void onProgress(events::ProgressEvent& event);
    void onComplete(events::Event& event);
    void onEnterFrame(events::Event& event);
    void layout();
    void showProgress();

    std::weak_ptr<DisplayObject> followed_; // the stage whose "resize" lays the bar out again
    std::shared_ptr<Bitmap> track_;
    std::shared_ptr<Bitmap> bar_;
    double barWidth_ = 0;
    double progress_ = 0;
    bool animating_ = true;
    int frames_ = 0;
};

} // namespace openfl::display

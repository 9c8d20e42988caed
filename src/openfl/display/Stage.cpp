// Sections: creation and layout, frames and drawing, mouse input, errors.
#include "openfl/display/Stage.hpp"

#include "lime/graphics/Renderer.hpp"
#include "lime/ui/Window.hpp"
#include "openfl/LayerState.hpp"
#include "openfl/events/MouseEvent.hpp"
#include "openfl/events/UncaughtErrorEvent.hpp"
#include "runtime/Error.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace openfl::display {

using events::Event;
using events::MouseEvent;

namespace {
// Shared registry of live stages: each constructor pushes, each destructor erases, and current()
// takes the last entry.
std::vector<Stage*>& liveStages() { return LayerState::instance().liveStages; }

// The object and its ancestors below the stage, innermost first.
std::vector<InteractiveObject*> pathBelowStage(InteractiveObject* target, const Stage* stage) {
    // Walks up from the target and stops before the stage, so the stage itself is never on a path;
    // a null target gives an empty path.
    std::vector<InteractiveObject*> path;
    for (DisplayObject* o = target; o && o != stage; o = o->parent())
        if (auto* io = dynamic_cast<InteractiveObject*>(o)) path.push_back(io);
    return path;
}

bool onPath(const std::vector<InteractiveObject*>& path, const InteractiveObject* o) {
    return std::find(path.begin(), path.end(), o) != path.end();
}

// Every object of the tree that listens for the type, parents before children.
void collectListeners(DisplayObject& o, const char* type,
                      std::vector<std::shared_ptr<runtime::Object>>& out) {
    // Locking the weak self-pointer keeps each object alive while other listeners run; an object
    // not held by a shared_ptr is skipped.
    if (o.hasEventListener(type))
        if (auto keep = o.weak_from_this().lock()) out.push_back(std::move(keep));
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
        for (int i = 0; i < c->numChildren(); ++i) collectListeners(*c->getChildAt(i), type, out);
}

} // namespace

// ---------------------------------------------------------------- creation and layout

Stage::Stage(lime::ui::Window* window, int windowWidth, int windowHeight, uint32_t color, bool transparent,
             int fixedWidth, int fixedHeight)
    : window_(window), root_(std::make_shared<MovieClip>()), fixedWidth_(fixedWidth),
      fixedHeight_(fixedHeight), color_(color & 0xFFFFFF), transparent_(transparent) {
    // Read before the first layout so that it works in drawable pixels.
    if (window_) windowScale_ = window_->scale();
    // Example: an 800 × 600 window at scale factor 2 lays out as 1600 × 1200.
    layout(static_cast<int>(windowWidth * windowScale_), static_cast<int>(windowHeight * windowScale_));
    // The stage is set first, so addChild(root_) links the root clip to this stage and sends it
    // "addedToStage".
    setStageRecursive(this);
    // Attached before the root clip is added, so listeners for those events already find the
    // loader info.
    root_->setLoaderInfo(std::make_shared<LoaderInfo>());
    addChild(root_);
    liveStages().push_back(this);
}

// Removes every entry for this stage from the registry.
Stage::~Stage() { std::erase(liveStages(), this); }

Stage* Stage::current() { return liveStages().empty() ? nullptr : liveStages().back(); }

void Stage::layout(int width, int height) {
    if (letterboxed()) {
        stageWidth_ = fixedWidth_;
        stageHeight_ = fixedHeight_;
        // Example: fixed 400 × 300 in 1000 × 600 gives min(2.5, 2) = 2, drawn as 800 × 600.
        scale_ =
            std::min(static_cast<double>(width) / fixedWidth_, static_cast<double>(height) / fixedHeight_);
        // Continuing: offsetX = floor((1000 − 800) / 2 + 0.5) = 100, offsetY = floor(0 + 0.5) = 0.
        offsetX_ = std::floor((width - fixedWidth_ * scale_) / 2 + 0.5);
        offsetY_ = std::floor((height - fixedHeight_ * scale_) / 2 + 0.5);
    } else {
        stageWidth_ = width;
        stageHeight_ = height;
        scale_ = 1;
        offsetX_ = offsetY_ = 0;
    }
}

void Stage::resize(int windowWidth, int windowHeight, double scaleFactor) {
    windowScale_ = scaleFactor;
    const int oldWidth = stageWidth_, oldHeight = stageHeight_;
    layout(static_cast<int>(windowWidth * scaleFactor), static_cast<int>(windowHeight * scaleFactor));
    // A letterboxed stage keeps its fixed size, so it never sends "resize", though scale and
    // offsets still change.
    if (stageWidth_ == oldWidth && stageHeight_ == oldHeight) return;
    Event resized(Event::RESIZE, false, false);
    dispatchEvent(resized);
}

// ---------------------------------------------------------------- frames and drawing

void Stage::onFrame() {
    std::vector<std::shared_ptr<runtime::Object>> listeners;
    // The list is taken before any dispatch, so listeners added or removed during the frame do not
    // change this frame's receivers.
    collectListeners(*this, Event::ENTER_FRAME, listeners);
    // A broadcast: each listener's object gets the event directly, not along the display path.
    for (const auto& o : listeners) {
        // A fresh event for each listener, so nothing one listener sets carries over to the next.
        Event frame(Event::ENTER_FRAME, false, false);
        // The qualified call uses EventDispatcher's own dispatch directly, skipping any override
        // in the object's class.
        static_cast<DisplayObject&>(*o).events::EventDispatcher::dispatchEvent(frame);
    }
    // Drawing comes after every listener, so their changes show in this frame.
    drawFrame();
}

// The colour gets an opaque alpha byte; a transparent stage clears to 0. Example: 0x336699 becomes
// 0xFF336699.
uint32_t Stage::clearColor() const { return transparent_ ? 0u : (0xFF000000u | color_); }

void Stage::drawFrame() {
    lime::graphics::Renderer* renderer = window_ ? window_->renderer() : nullptr;
    // Without a window or renderer the frame's listeners have run, but nothing is drawn.
    if (!renderer) return;
    renderer->begin(clearColor());
    // Clips to the scaled stage; for 400 × 2.5 the width rounds to 1000 pixels.
    if (letterboxed())
        renderer->clip(static_cast<int>(offsetX_), static_cast<int>(offsetY_),
                       static_cast<int>(std::lround(fixedWidth_ * scale_)),
                       static_cast<int>(std::lround(fixedHeight_ * scale_)));
    // Maps stage coordinates to drawable pixels: uniform scale, then the centring offset.
    const geom::Matrix layoutMatrix{scale_, 0, 0, scale_, offsetX_, offsetY_};
    // The qualified call skips any further override and starts the tree at alpha 1.
    DisplayObjectContainer::render(*renderer, layoutMatrix, 1.0);
    renderer->present();
}

// ---------------------------------------------------------------- mouse input

void Stage::onMouse(int type, double windowX, double windowY, int button) {
    // The negated test also rejects a NaN scale, which a window with no area gives when
    // letterboxed.
    if (!(scale_ > 0)) return; // a window without area shows nothing to point at
    // Other buttons never change the press state; they only move the pointer.
    if (button != 0) type = lime::ui::MOUSE_MOVE;
    // Window point, to drawable pixels, to stage point. Example: x 150, window scale 2, offset
    // 100, layout scale 2 gives (300 − 100) / 2 = 100.
    const double sx = (windowX * windowScale_ - offsetX_) / scale_;
    const double sy = (windowY * windowScale_ - offsetY_) / scale_;
    // mouseTarget falls back to the stage, so target is never null.
    InteractiveObject* target = mouseTarget(sx, sy);
    auto keep = target->weak_from_this().lock(); // listeners may drop it from the list
    // The button state changes before the hover update, so roll and over events carry the new
    // state.
    if (type == lime::ui::MOUSE_DOWN) buttonDown_ = true;
    if (type == lime::ui::MOUSE_UP) buttonDown_ = false;
    // Hover events come before the press events, so "rollOver" precedes "mouseDown" on a new
    // target.
    updateHover(target, sx, sy);
    if (type == lime::ui::MOUSE_DOWN) {
        pressed_ = target->weak_from_this();
        sendMouse(MouseEvent::MOUSE_DOWN, target, sx, sy, true);
    } else if (type == lime::ui::MOUSE_UP) {
        // A click needs the release on the same object as the press; an expired press gives none.
        const bool samePress = pressed_.lock().get() == static_cast<runtime::Object*>(target);
        pressed_.reset();
        sendMouse(MouseEvent::MOUSE_UP, target, sx, sy, true);
        if (samePress) sendMouse(MouseEvent::CLICK, target, sx, sy, true);
    } else if (type == lime::ui::MOUSE_MOVE) {
        sendMouse(MouseEvent::MOUSE_MOVE, target, sx, sy, true);
    }
}

// A null target sends out and roll-out to the whole old path and resets the cursor.
void Stage::onMouseLeave() { updateHover(nullptr, 0, 0); }

InteractiveObject* Stage::mouseTarget(double stageX, double stageY) {
    // The nearest mouse-enabled interactive object at or above the topmost hit.
    for (DisplayObject* o = hitTestPoint(stageX, stageY); o && o != this; o = o->parent())
        if (auto* io = dynamic_cast<InteractiveObject*>(o); io && io->mouseEnabled()) return io;
    return this;
}

void Stage::updateHover(InteractiveObject* target, double sx, double sy) {
    auto oldKeep = hover_.lock();
    auto* old = dynamic_cast<InteractiveObject*>(oldKeep.get());
    // An old hover object that has left this stage gets no out events.
    if (old && old->stage() != this) old = nullptr;
    // Equal targets send nothing and leave the cursor alone.
    if (old == target) return;
    hover_ = target ? target->weak_from_this() : std::weak_ptr<runtime::Object>();
    // Roll-outs go innermost first to objects being left, roll-overs outermost first to objects
    // being entered; shared ancestors get neither. Example: moving from B to C, both inside S: B
    // rolls out, C rolls over, S gets nothing.
    const auto oldPath = pathBelowStage(old, this), newPath = pathBelowStage(target, this);
    if (!oldPath.empty()) sendMouse(MouseEvent::MOUSE_OUT, old, sx, sy, true, target);
    for (InteractiveObject* o : oldPath)
        if (!onPath(newPath, o)) sendMouse(MouseEvent::ROLL_OUT, o, sx, sy, false, target);
    // The stage alone gives an empty path, so it never gets "mouseOver" or "mouseOut".
    if (!newPath.empty()) sendMouse(MouseEvent::MOUSE_OVER, target, sx, sy, true, old);
    for (auto it = newPath.rbegin(); it != newPath.rend(); ++it)
        if (!onPath(oldPath, *it)) sendMouse(MouseEvent::ROLL_OVER, *it, sx, sy, false, old);
    updateCursor(target);
}

void Stage::sendMouse(const char* type, InteractiveObject* target, double sx, double sy, bool bubbles,
                      InteractiveObject* related) {
    double lx, ly;
    // The stage point is turned into the target's local coordinates with its inverse world
    // transform.
    target->worldTransform().inverted().apply(sx, sy, lx, ly);
    MouseEvent e(type, bubbles, false, lx, ly, related, buttonDown_);
    e.stageX = sx;
    e.stageY = sy;
    target->dispatchEvent(e);
}

void Stage::updateCursor(InteractiveObject* target) {
    bool hand = false;
    // A hand shows if any object on the path asks for one; the window is told only when that
    // changes.
    for (InteractiveObject* o : pathBelowStage(target, this)) hand = hand || o->showsHandCursor();
    if (hand == handCursor_) return;
    handCursor_ = hand;
    if (window_) window_->setCursor(hand ? lime::ui::Cursor::POINTER : lime::ui::Cursor::ARROW);
}

// ---------------------------------------------------------------- errors

void Stage::handleError(std::exception_ptr error) {
    // A null error does nothing.
    if (!error) return;
    events::UncaughtErrorEvent event(events::UncaughtErrorEvent::UNCAUGHT_ERROR, true, true,
                                     runtime::thrownValue(error));
    const auto& info = root_->loaderInfo();
    // Without loader info the error is rethrown; otherwise a listener that prevents the default
    // keeps it from propagating.
    const bool proceed = !info || info->uncaughtErrorEvents()->dispatchEvent(event);
    if (proceed) std::rethrow_exception(error);
}

} // namespace openfl::display

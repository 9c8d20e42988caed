/*
 * Draws one of three state pictures, chosen by state_, and uses a fourth picture only for hit
 * testing. dispatchEvent updates state_ from mouse events before the base dispatch runs listeners,
 * so listeners already see the new state. render and contentBounds both go through currentState.
 */
#include "openfl/display/SimpleButton.hpp"

#include "openfl/display/DisplayObjectContainer.hpp"

#include "openfl/events/MouseEvent.hpp"

#include <algorithm>

namespace openfl::display {

using events::MouseEvent;

SimpleButton::SimpleButton(DisplayObjectPtr upState, DisplayObjectPtr overState, DisplayObjectPtr downState,
                           DisplayObjectPtr hitTestState)
    : up_(std::move(upState)), over_(std::move(overState)), down_(std::move(downState)),
      hit_(std::move(hitTestState)) {}

const DisplayObjectPtr& SimpleButton::currentState() const {
    // Up is the fallback for any other state value.
    switch (state_) {
    case State::Over: return over_;
    case State::Down: return down_;
    default: return up_;
    }
}

geom::Rectangle SimpleButton::contentBounds() const {
    const DisplayObjectPtr& shown = currentState();
    // With no picture for the state, the bounds are a default Rectangle.
    return shown ? shown->getBounds(shown->parent()) : geom::Rectangle{};
}

DisplayObject* SimpleButton::hitTestLocal(double localX, double localY) {
    // The hit picture is placed in the button's coordinates, like the shown one.
    return hit_ && hit_->hitTestInParent(localX, localY) ? this : nullptr;
}

void SimpleButton::render(lime::graphics::Renderer& renderer, const geom::Matrix& world, double alpha) {
    const DisplayObjectPtr& shown = currentState();
    // Only the shown picture is drawn; the button's own content is not, and nothing is drawn if
    // that picture is absent, hidden or has alpha 0 or less.
    if (!shown || !shown->visible() || shown->alpha() <= 0) return;
    shown->render(renderer, world * shown->localTransform(), alpha * std::min(1.0, shown->alpha()));
}

bool SimpleButton::dispatchEvent(events::Event& event) {
    follow(event);
    return DisplayObject::dispatchEvent(event);
}

void SimpleButton::follow(const events::Event& event) {
    // Events that are not mouse events leave the state alone.
    const auto* mouse = dynamic_cast<const MouseEvent*>(&event);
    if (!mouse) return;
    const std::string& type = event.type();
    if (type == MouseEvent::MOUSE_DOWN) {
        state_ = State::Down;
        pressedHere_ = true;
    } else if (type == MouseEvent::MOUSE_UP) {
        state_ = State::Over;
        pressedHere_ = false;
    } else if (type == MouseEvent::ROLL_OVER) {
        if (!mouse->buttonDown) pressedHere_ = false;
        // With the button up, the pointer shows Over and any old press is forgotten. With it held,
        // Down shows only if the press began here. Example: press, drag out (Up), drag back in
        // while held: Down again.
        state_ = !mouse->buttonDown ? State::Over : pressedHere_ ? State::Down : State::Up;
    } else if (type == MouseEvent::ROLL_OUT) {
        // Leaving always shows Up but keeps pressedHere_, so a press that returns shows Down
        // again.
        state_ = State::Up;
    }
}

} // namespace openfl::display

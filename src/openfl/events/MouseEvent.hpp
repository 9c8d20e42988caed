// openfl.events.MouseEvent: pointer input dispatched by the stage along the display path.
// localX/localY are in the target's coordinates, stageX/stageY in the stage's; relatedObject
// (the object the pointer came from or went to, for over/out events) is valid during dispatch.
#pragma once

#include "openfl/events/Event.hpp"

namespace openfl::display {
class InteractiveObject;
}

namespace openfl::events {

class MouseEvent : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";

    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false, double localX = 0,
                        double localY = 0, display::InteractiveObject* relatedObject = nullptr,
                        bool buttonDown = false)
        : Event(std::move(type), bubbles, cancelable), localX(localX), localY(localY),
          relatedObject(relatedObject), buttonDown(buttonDown) {}
    std::string className() const override { return "openfl.events.MouseEvent"; }
    std::shared_ptr<Event> clone() const override {
        auto copy = std::make_shared<MouseEvent>(type(), bubbles(), cancelable(), localX, localY,
                                                 relatedObject, buttonDown);
        copy->stageX = stageX;
        copy->stageY = stageY;
        return copy;
    }

    double localX, localY;
    double stageX = 0, stageY = 0;
    display::InteractiveObject* relatedObject;
    bool buttonDown;
};

} // namespace openfl::events

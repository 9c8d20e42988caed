// openfl.events.Event: the base event, with the phases of dispatch along the display path.
#pragma once

#include "runtime/Object.hpp"

#include <memory>
#include <string>

namespace openfl::events {

class EventDispatcher;

// None is the starting phase until a dispatcher sets another one.
enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

// Holds the type and flags fixed at construction, plus the state a dispatcher writes: phase,
// targets, and the stop and default-prevented flags. Nothing in the class resets that state, so an
// event that is dispatched a second time keeps any stop flags it already has.
class Event : public runtime::Object {
public:
    // Type names the layers and the program dispatch.
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* EXIT_FRAME = "exitFrame";
    static constexpr const char* RENDER = "render";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* UNLOAD = "unload";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);

    std::string className() const override { return "openfl.events.Event"; }
    virtual std::shared_ptr<Event> clone() const;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventPhase eventPhase() const { return phase_; }
    // Raw pointers: valid while the event is being dispatched.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // Does nothing on an event that is not cancelable.
    void preventDefault() {
        if (cancelable_) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    // EventDispatcher::invokeListeners checks only the immediate flag, so the remaining listeners
    // on the same object still run after this call.
    void stopPropagation() { stopped_ = true; }
    // Sets both flags, so this also stops propagation.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }

    // For dispatchers only.
    void setDispatchState(EventPhase phase, EventDispatcher* target, EventDispatcher* current) {
        phase_ = phase;
        target_ = target;
        currentTarget_ = current;
    }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedNow_; }

private:
    std::string type_;
    bool bubbles_;
    bool cancelable_;
    // Can only become true on a cancelable event, through preventDefault.
    bool defaultPrevented_ = false;
    bool stopped_ = false;
    bool stoppedNow_ = false;
    EventPhase phase_ = EventPhase::None;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
};

} // namespace openfl::events

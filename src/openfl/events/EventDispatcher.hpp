// openfl.events.EventDispatcher: listeners by type, ordered by priority then by order of adding.
// A duplicate add (same listener, same type, same capture setting) changes nothing. Display
// objects override dispatchEvent to send the event along the display path.
#pragma once

#include "openfl/events/Event.hpp"
#include "openfl/events/Listener.hpp"
#include "runtime/Object.hpp"

#include <map>
#include <string>
#include <vector>

namespace openfl::events {

class EventDispatcher : public runtime::Object {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    std::string className() const override { return "openfl.events.EventDispatcher"; }

    // useWeakReference is accepted and treated as strong.
    void addEventListener(const std::string& type, Listener listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false);
    void removeEventListener(const std::string& type, const Listener& listener, bool useCapture = false);
    bool hasEventListener(const std::string& type) const;

    // Runs every listener for the type before returning; false when the default was prevented.
    virtual bool dispatchEvent(Event& event);
    bool dispatchEvent(const std::shared_ptr<Event>& event) { return dispatchEvent(*event); }

    // Runs this object's listeners for the event's current phase (capture listeners in the
    // capturing phase, the others at target and while bubbling). For dispatchers.
    void invokeListeners(Event& event);

private:
    struct Entry {
        Listener listener;
        bool useCapture;
        int priority;
    };
    std::map<std::string, std::vector<Entry>, std::less<>> listeners_;
};

} // namespace openfl::events

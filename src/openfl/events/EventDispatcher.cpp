/*
 * Keeps one listener list per type, sorted by descending priority, and runs the lists in that
 * order. A second add of the same listener with the same capture flag is skipped, and a remove
 * drops the first match and deletes the type's list once it is empty. The base dispatchEvent makes
 * this object both target and current target in the AtTarget phase, so only non-capture listeners
 * run.
 */
#include "openfl/events/EventDispatcher.hpp"

namespace openfl::events {

Listener Listener::of(Handler handler) {
    Listener l;
    // Each call makes a fresh key. Copies of the returned listener share that key by pointer, so
    // they are the only listeners that compare the same.
    l.key_ = std::make_shared<const Unique>();
    l.handler_ = std::move(handler);
    return l;
}

bool Listener::sameAs(const Listener& other) const {
    // Equal pointers cover copies and two null keys; otherwise both keys must exist and agree by
    // type and value.
    return key_ == other.key_ || (key_ && other.key_ && key_->sameAs(*other.key_));
}

void EventDispatcher::addEventListener(const std::string& type, Listener listener, bool useCapture,
                                       int priority, bool) {
    auto& list = listeners_[type];
    for (const Entry& e : list)
        if (e.useCapture == useCapture && e.listener.sameAs(listener)) return;
    // Higher priority first; equal priorities keep the order of adding.
    auto at = list.begin();
    while (at != list.end() && at->priority >= priority) ++at;
    list.insert(at, Entry{std::move(listener), useCapture, priority});
}

void EventDispatcher::removeEventListener(const std::string& type, const Listener& listener,
                                          bool useCapture) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end(); ++e)
        if (e->useCapture == useCapture && e->listener.sameAs(listener)) {
            list.erase(e);
            break;
        }
    if (list.empty()) listeners_.erase(it);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.setDispatchState(EventPhase::AtTarget, this, this);
    invokeListeners(event);
    return !event.isDefaultPrevented();
}

void EventDispatcher::invokeListeners(Event& event) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end()) return;
    const bool capturing = event.eventPhase() == EventPhase::Capturing;
    // A snapshot: listeners added or removed while dispatching take effect from the next dispatch.
    std::vector<Entry> snapshot = it->second;
    for (const Entry& e : snapshot) {
        // Capturing is false at target and while bubbling, so only non-capture entries run in
        // those phases.
        if (e.useCapture != capturing) continue;
        e.listener(event);
        if (event.immediatePropagationStopped()) return;
    }
}

} // namespace openfl::events

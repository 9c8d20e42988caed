// lime.app.Event: a list of listeners called in priority order (higher first), equal priorities
// in the order of adding. A listener added with `once` is removed after its first call.
// `cancel()` from inside a listener stops the rest and marks the dispatch as cancelled.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace lime::app {

template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    // Returns a token that identifies the listener for remove().
    std::shared_ptr<int> add(Callback callback, bool once = false, int priority = 0) {
        auto token = std::make_shared<int>(0);
        auto at = listeners_.begin();
        while (at != listeners_.end() && at->priority >= priority) ++at;
        listeners_.insert(at, Entry{std::move(callback), once, priority, token});
        return token;
    }
    void remove(const std::shared_ptr<int>& token) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->token == token) {
                listeners_.erase(it);
                return;
            }
    }
    bool has() const { return !listeners_.empty(); }
    size_t size() const { return listeners_.size(); }

    void dispatch(Args... args) {
        canceled_ = false;
        // A snapshot: listeners added while dispatching wait for the next dispatch.
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            if (e.once) remove(e.token);
            e.callback(args...);
            if (canceled_) break;
        }
    }
    void cancel() { canceled_ = true; }
    bool isCanceled() const { return canceled_; }

private:
    struct Entry {
        Callback callback;
        bool once;
        int priority;
        std::shared_ptr<int> token;
    };
    std::vector<Entry> listeners_;
    bool canceled_ = false;
};

} // namespace lime::app

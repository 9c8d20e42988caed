// Listener: a bound method of one object, as the program registers it. Two listeners are the
// same when they bind the same method of the same object; that identity makes a second add of
// the same listener change nothing and lets removeEventListener find it.
// The bound object must outlive the registration (the program's objects live until it ends).
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>

namespace openfl::events {

class Event;

class Listener {
public:
    using Handler = std::function<void(Event&)>;

    // Binds obj->method; the handler runs only for events of the method's parameter type.
    template <class T, class E> static Listener bind(T* obj, void (T::*method)(E&)) {
        Listener l;
        l.owner_ = obj;
        static_assert(sizeof(method) <= sizeof(l.key_));
        std::memcpy(l.key_.data(), &method, sizeof(method));
        l.keyType_ = &typeid(method);
        l.handler_ = [obj, method](Event& e) {
            if (auto* typed = dynamic_cast<E*>(&e)) (obj->*method)(*typed);
        };
        return l;
    }
    // A free-standing handler: same only as copies of itself.
    static Listener of(Handler handler);

    void operator()(Event& e) const { handler_(e); }
    bool sameAs(const Listener& other) const;

private:
    const void* owner_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> key_{};
    const std::type_info* keyType_ = nullptr;
    std::shared_ptr<int> identity_; // for handlers made with of()
    Handler handler_;
};

} // namespace openfl::events

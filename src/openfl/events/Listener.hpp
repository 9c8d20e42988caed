// Listener: a bound method of one object, as the program registers it. Two listeners are the
// same when they bind the same method of the same object; that identity makes a second add of
// the same listener change nothing and lets removeEventListener find it.
// The bound object must outlive the registration (the program's objects live until it ends).
#pragma once

#include <functional>
#include <memory>

namespace openfl::events {

class Event;

class Listener {
public:
    using Handler = std::function<void(Event&)>;

    // Binds obj->method; the handler runs only for events of the method's parameter type.
    template <class T, class E> static Listener bind(T* obj, void (T::*method)(E&)) {
        Listener l;
        l.key_ = std::make_shared<const BoundMethod<T, E>>(obj, method);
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
    // What a listener is the same as: a key of another kind never is.
    struct Key {
        virtual ~Key() = default;
        virtual bool sameAs(const Key& other) const = 0;
    };
    // Only its own copies (of()).
    struct Unique final : Key {
        bool sameAs(const Key& other) const override { return &other == this; }
    };
    // The object and the method, compared as the typed values they are.
    template <class T, class E> struct BoundMethod final : Key {
        BoundMethod(T* o, void (T::*m)(E&)) : object(o), method(m) {}
        bool sameAs(const Key& other) const override {
            const auto* bound = dynamic_cast<const BoundMethod*>(&other);
            return bound && bound->object == object && bound->method == method;
        }
        T* object;
        void (T::*method)(E&);
    };

    std::shared_ptr<const Key> key_;
    Handler handler_;
};

} // namespace openfl::events

// Object: the base of every object the program can reach by field name, and AnonObject, the
// anonymous object with named fields (window attributes, decoded asset entries, JSON objects).
// Classes expose members by name through a Members<T> table (see below); the default has none.
#pragma once

#include "runtime/Dynamic.hpp"

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace runtime {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // The full class name as registered ("openfl.display.Sprite"); anonymous objects give "Object".
    virtual std::string className() const { return "Object"; }

    virtual bool hasFieldByName(std::string_view name) const;
    // A missing field reads as null.
    virtual Dynamic getFieldByName(std::string_view name) const;
    // Writing a field that a class does not have is ignored; anonymous objects create it.
    virtual void setFieldByName(std::string_view name, const Dynamic& value);
    virtual std::vector<std::string> listFieldNames() const;

    // The object's text form (see Dynamic::toText); classes give theirs through appendText.
    std::string toText() const;
    // Appends the text form to `out`; "[object " + className() + "]" unless a class gives its own.
    // Runs inside a text form (detail::TextFormScope), so containers met again print short.
    virtual void appendText(std::string& out) const;
};

// Fields keep the order in which they were first set; listFieldNames gives that order.
class AnonObject final : public Object {
public:
    static std::shared_ptr<AnonObject> make() { return std::make_shared<AnonObject>(); }

    bool hasFieldByName(std::string_view name) const override;
    Dynamic getFieldByName(std::string_view name) const override;
    void setFieldByName(std::string_view name, const Dynamic& value) override;
    std::vector<std::string> listFieldNames() const override;
    void appendText(std::string& out) const override; // { a : 1, b : x }, "{}" when empty

    bool removeField(std::string_view name);
    size_t fieldCount() const { return fields_.size(); }

private:
    std::vector<std::pair<std::string, Dynamic>> fields_;
    std::map<std::string, size_t, std::less<>> index_;
};

// How a member's C++ type M reads as a value and is read back from one: static
// `Dynamic get(const M&)` and `M set(const Dynamic&)`; the kinds in use are in
// runtime/ByNameArgs.hpp, which every file building a table from member pointers includes.
template <class M> struct ByName;

// The argument at i; null past the end, as a missing argument reads.
inline Dynamic argAt(const std::vector<Dynamic>& args, size_t i) {
    return i < args.size() ? args[i] : Dynamic();
}

namespace detail {
// What a parameter of type P is read into: its own type, a text for a view of one.
template <class P>
using ByNameValue =
    std::conditional_t<std::is_same_v<std::decay_t<P>, std::string_view>, std::string, std::decay_t<P>>;

// Calls f with the arguments converted to the parameter types A..., a missing one as null.
template <class R, class... A, class F, size_t... I>
Dynamic callByName(const F& f, const std::vector<Dynamic>& args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        f(ByName<ByNameValue<A>>::set(argAt(args, I))...);
        return Dynamic();
    } else {
        return ByName<std::decay_t<R>>::get(f(ByName<ByNameValue<A>>::set(argAt(args, I))...));
    }
}
} // namespace detail

// A class's by-name members: each member has a getter and, for fields, a setter. Methods are
// exposed as getters that return a function value bound to the object. Tables are built from
// member pointers (`field("love", &Main::love)`, `property("text", &TextField::text,
// &TextField::setText)`, `method("start", &Main::start)`), through ByName; the lambda forms are
// for members whose by-name behaviour differs from their type's.
template <class T> class Members {
public:
    struct Member {
        std::string name;
        std::function<Dynamic(const T&)> get;
        std::function<void(T&, const Dynamic&)> set; // empty for methods
    };

    Members& field(std::string name, std::function<Dynamic(const T&)> get,
                   std::function<void(T&, const Dynamic&)> set) {
        list_.push_back({std::move(name), std::move(get), std::move(set)});
        return *this;
    }
    // A method taking the call's arguments; `fn` gets the object itself.
    Members& method(std::string name, std::function<Dynamic(T&, const std::vector<Dynamic>&)> fn) {
        auto get = [fn](const T& self) {
            std::weak_ptr<T> weak = std::static_pointer_cast<T>(const_cast<T&>(self).shared_from_this());
            return Dynamic::function([weak, fn](const std::vector<Dynamic>& args) {
                auto strong = weak.lock();
                return strong ? fn(*strong, args) : Dynamic();
            });
        };
        list_.push_back({std::move(name), get, {}});
        return *this;
    }

    // A field read and written through ByName<M>.
    template <class M> Members& field(std::string name, M T::*member) {
        return field(
            std::move(name), [member](const T& self) { return ByName<M>::get(self.*member); },
            [member](T& self, const Dynamic& v) { self.*member = ByName<M>::set(v); });
    }
    // A field read and written through Kind (static get and set, as ByName's) instead of ByName<M>.
    template <class Kind, class M> Members& fieldAs(std::string name, M T::*member) {
        return field(
            std::move(name), [member](const T& self) { return Kind::get(self.*member); },
            [member](T& self, const Dynamic& v) { self.*member = Kind::set(v); });
    }
    // A field read through ByName<M>; writing it by name is ignored.
    template <class M> Members& readOnlyField(std::string name, M T::*member) {
        return field(
            std::move(name), [member](const T& self) { return ByName<M>::get(self.*member); },
            [](T&, const Dynamic&) {});
    }
    // A property of T or of a base class: its getter and setter, the values through ByName of
    // their types.
    template <class G, class R, class S, class P>
    Members& property(std::string name, R (G::*get)() const, void (S::*set)(P)) {
        static_assert(std::is_base_of_v<G, T> && std::is_base_of_v<S, T>);
        return field(
            std::move(name), [get](const T& self) { return ByName<std::decay_t<R>>::get((self.*get)()); },
            [set](T& self, const Dynamic& v) { (self.*set)(ByName<detail::ByNameValue<P>>::set(v)); });
    }
    // A property without a setter: writing it by name is ignored.
    template <class G, class R> Members& property(std::string name, R (G::*get)() const) {
        static_assert(std::is_base_of_v<G, T>);
        return field(
            std::move(name), [get](const T& self) { return ByName<std::decay_t<R>>::get((self.*get)()); },
            [](T&, const Dynamic&) {});
    }
    // A method, static or not: the arguments and the result go through ByName of their types;
    // a void result reads as null.
    template <class R, class... A> Members& method(std::string name, R (T::*fn)(A...)) {
        return method(std::move(name), [fn](T& self, const std::vector<Dynamic>& args) {
            auto call = [&](auto&&... a) -> R { return (self.*fn)(std::forward<decltype(a)>(a)...); };
            return detail::callByName<R, A...>(call, args, std::index_sequence_for<A...>{});
        });
    }
    template <class R, class... A> Members& method(std::string name, R (T::*fn)(A...) const) {
        return method(std::move(name), [fn](T& self, const std::vector<Dynamic>& args) {
            auto call = [&](auto&&... a) -> R { return (self.*fn)(std::forward<decltype(a)>(a)...); };
            return detail::callByName<R, A...>(call, args, std::index_sequence_for<A...>{});
        });
    }
    template <class R, class... A> Members& method(std::string name, R (*fn)(A...)) {
        return method(std::move(name), [fn](T&, const std::vector<Dynamic>& args) {
            return detail::callByName<R, A...>(fn, args, std::index_sequence_for<A...>{});
        });
    }
    // A listener taking an event object E: it gets the call's first argument when that is an E,
    // otherwise an event that `fresh` makes.
    template <class E>
    Members& listener(std::string name, void (T::*fn)(E&),
                      std::type_identity_t<std::function<std::shared_ptr<E>()>> fresh) {
        return method(std::move(name), [fn, fresh](T& self, const std::vector<Dynamic>& args) {
            std::shared_ptr<E> event = argAt(args, 0).template as<E>();
            if (!event) event = fresh();
            (self.*fn)(*event);
            return Dynamic();
        });
    }

    const Member* find(std::string_view name) const {
        for (const Member& m : list_)
            if (m.name == name) return &m;
        return nullptr;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Member& m : list_) out.push_back(m.name);
        return out;
    }

private:
    std::vector<Member> list_;
};

// Forwards the Object by-name interface of class T to a static Members<T> table returned by
// T::members(). Use inside the class body: QUILLFEN_BY_NAME_MEMBERS(GameEvent)
#define QUILLFEN_BY_NAME_MEMBERS(T)                                                                          \
    bool hasFieldByName(std::string_view n) const override { return T::members().find(n) != nullptr; }       \
    ::runtime::Dynamic getFieldByName(std::string_view n) const override {                                   \
        auto* m = T::members().find(n);                                                                      \
        return m ? m->get(*this) : ::runtime::Dynamic();                                                     \
    }                                                                                                        \
    void setFieldByName(std::string_view n, const ::runtime::Dynamic& v) override {                          \
        auto* m = T::members().find(n);                                                                      \
        if (m && m->set) m->set(*this, v);                                                                   \
    }                                                                                                        \
    std::vector<std::string> listFieldNames() const override { return T::members().names(); }

} // namespace runtime

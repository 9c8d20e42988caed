// Conversions for members reached by name: a call's arguments and the values a field takes, and
// the ByName kinds that tables built from member pointers use (see Members in runtime/Object.hpp).
#pragma once

#include "runtime/Dynamic.hpp"
#include "runtime/Object.hpp"
#include "runtime/StringKeyMap.hpp"
#include "runtime/Text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

inline Dynamic fromNullable(const NullableString& s) { return s ? Dynamic(*s) : Dynamic(); }
// Null stays null; any other value becomes its text form.
inline NullableString toNullable(const Dynamic& v) {
    return v.isNull() ? NullableString() : NullableString(v.toText());
}

// Truncated and clamped to 32 bits; NaN gives 0.
inline int32_t clampToInt32(double d) {
    return std::isnan(d) ? 0 : static_cast<int32_t>(std::clamp(std::trunc(d), -2147483648.0, 2147483647.0));
}

// A number as a 32-bit integer: a float is truncated and clamped, NaN and the infinities give 0.
inline int32_t toInt32(const Dynamic& v) {
    if (!v.isFloat()) return v.asInt();
    const double d = v.asFloat();
    return std::isfinite(d) ? clampToInt32(d) : 0;
}

// --- the kinds of member value ---

template <> struct ByName<int32_t> {
    static Dynamic get(int32_t i) { return i; }
    static int32_t set(const Dynamic& v) { return toInt32(v); }
};
// Any value as a number, as asFloat reads it.
template <> struct ByName<double> {
    static Dynamic get(double d) { return d; }
    static double set(const Dynamic& v) { return v.asFloat(); }
};
// Anything but true reads as false.
template <> struct ByName<bool> {
    static Dynamic get(bool b) { return b; }
    static bool set(const Dynamic& v) { return v.asBool(); }
};
// Any value as its text form; null reads "null", as a joined text does.
template <> struct ByName<std::string> {
    static Dynamic get(const std::string& s) { return s; }
    static std::string set(const Dynamic& v) { return v.toText(); }
};
// An object of class X or null; a value of another class reads as null.
template <class X> struct ByName<std::shared_ptr<X>> {
    static Dynamic get(const std::shared_ptr<X>& o) { return o; }
    static std::shared_ptr<X> set(const Dynamic& v) { return v.as<X>(); }
};
// Null or a V.
template <class V> struct ByName<std::optional<V>> {
    static Dynamic get(const std::optional<V>& o) { return o ? ByName<V>::get(*o) : Dynamic(); }
    static std::optional<V> set(const Dynamic& v) {
        return v.isNull() ? std::nullopt : std::optional<V>(ByName<V>::set(v));
    }
};
// A new array of the items; read back from an array, anything else giving no items.
template <class E> struct ByName<std::vector<E>> {
    static Dynamic get(const std::vector<E>& items) {
        auto array = Array::make();
        for (const E& item : items) array->items.push_back(ByName<E>::get(item));
        return array;
    }
    static std::vector<E> set(const Dynamic& v) {
        std::vector<E> items;
        if (auto array = v.asArray())
            for (const Dynamic& item : array->items) items.push_back(ByName<E>::set(item));
        return items;
    }
};
// Null or a list: any value but an array reads as null.
template <class E> struct ByName<std::optional<std::vector<E>>> {
    static Dynamic get(const std::optional<std::vector<E>>& o) {
        return o ? ByName<std::vector<E>>::get(*o) : Dynamic();
    }
    static std::optional<std::vector<E>> set(const Dynamic& v) {
        if (!v.asArray()) return std::nullopt;
        return ByName<std::vector<E>>::set(v);
    }
};
// A new anonymous object with a field per key; read only.
template <class V> struct ByName<StringKeyMap<V>> {
    static Dynamic get(const StringKeyMap<V>& map) {
        auto copy = AnonObject::make();
        for (const auto& [name, value] : map) copy->setFieldByName(name, ByName<V>::get(value));
        return copy;
    }
};

} // namespace runtime

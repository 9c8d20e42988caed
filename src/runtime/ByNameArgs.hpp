// Conversions for members reached by name: a call's arguments and the values a field takes.
#pragma once

#include "runtime/Dynamic.hpp"
#include "runtime/Text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace runtime {

// The argument at i; null past the end, as a missing argument reads.
inline Dynamic argAt(const std::vector<Dynamic>& args, size_t i) { return i < args.size() ? args[i] : Dynamic(); }

inline Dynamic fromNullable(const NullableString& s) { return s ? Dynamic(*s) : Dynamic(); }
// Null stays null; any other value becomes its text form.
inline NullableString toNullable(const Dynamic& v) { return v.isNull() ? NullableString() : NullableString(v.toText()); }

// A number as a 32-bit integer: a float is truncated and clamped, NaN gives 0.
inline int32_t toInt32(const Dynamic& v) {
    if (!v.isFloat()) return v.asInt();
    const double d = v.asFloat();
    return std::isfinite(d) ? static_cast<int32_t>(std::clamp(d, -2147483648.0, 2147483647.0)) : 0;
}

} // namespace runtime

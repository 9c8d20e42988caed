#include "lime/text/UTF8String.hpp"

namespace lime::text {

// Null acts as the identity here: only two present texts are concatenated.
runtime::NullableString UTF8String::plus(const runtime::NullableString& a, const runtime::NullableString& b) {
    if (!a) return b;
    if (!b) return a;
    return *a + *b;
}

} // namespace lime::text

// lime.text.UTF8String: joining of UTF-8 texts that may be null.
#pragma once

#include "runtime/Text.hpp"

namespace lime::text {

class UTF8String {
public:
    // a followed by b; when one of them is null the result is the other (null when both are).
    static runtime::NullableString plus(const runtime::NullableString& a, const runtime::NullableString& b);
};

} // namespace lime::text

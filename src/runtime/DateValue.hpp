// DateValue: a point in time (`v` of the value serialization text), as milliseconds since
// 1970-01-01 00:00:00 UTC.
#pragma once

#include "runtime/Object.hpp"

namespace runtime {

class DateValue final : public Object {
public:
    std::string className() const override;

    explicit DateValue(double time) : time(time) {}
    double time; // NaN when the text named no valid time
};

} // namespace runtime

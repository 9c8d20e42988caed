// IntKeyMap: a map from 32-bit integers to values (`q` of the value serialization text), in key order.
#pragma once

#include "runtime/Object.hpp"
#include <cstdint>
#include <map>

namespace runtime {

class IntKeyMap final : public Object {
public:
    std::string className() const override;

    std::map<int32_t, Dynamic> entries;
};

} // namespace runtime

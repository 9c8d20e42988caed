// StringValueMap: a map from texts to values (`b` of the value serialization text).
#pragma once

#include "runtime/Object.hpp"
#include "runtime/StringKeyMap.hpp"

namespace runtime {

class StringValueMap final : public Object {
public:
    std::string className() const override;

    StringKeyMap<Dynamic> entries;
};

} // namespace runtime

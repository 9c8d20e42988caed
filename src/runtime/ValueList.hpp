// ValueList: the linked list of the value serialization text (`l`), kept as an ordered sequence.
#pragma once

#include "runtime/Object.hpp"

namespace runtime {

class ValueList final : public Object {
public:
    std::string className() const override;

    std::vector<Dynamic> items;
};

} // namespace runtime

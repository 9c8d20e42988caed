// EnumValue: a value of a registered enumeration (`w` and `j` of the value serialization text):
// the enumeration, the constructor's name and place in declaration order, and its arguments.
#pragma once

#include "runtime/ClassRegistry.hpp"
#include "runtime/Object.hpp"

#include <string>
#include <vector>

namespace runtime {

class EnumValue final : public Object {
public:
    EnumValue(const EnumInfo& enumInfo, size_t index, std::vector<Dynamic> args)
        : enumInfo(&enumInfo), index(index), args(std::move(args)) {}

    // The enumeration's name.
    std::string className() const override;
    const std::string& constructor() const { return enumInfo->constructors[index]; }

    const EnumInfo* enumInfo; // owned by the class registry, or by the resolver that gave it
    size_t index;             // below enumInfo->constructors.size()
    std::vector<Dynamic> args;
};

} // namespace runtime

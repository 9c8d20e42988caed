// ClassValue: a class or an enumeration itself as a value (`A` and `B` of the value
// serialization text). Exactly one of the two pointers is set; both point into the class
// registry, or into whatever the resolver that found them owns.
#pragma once

#include "runtime/ClassRegistry.hpp"
#include "runtime/Object.hpp"

#include <string>

namespace runtime {

class ClassValue final : public Object {
public:
    explicit ClassValue(const ClassInfo& cls) : classInfo(&cls) {}
    explicit ClassValue(const EnumInfo& enumeration) : enumInfo(&enumeration) {}

    std::string className() const override;
    // The class's or enumeration's full name.
    const std::string& name() const { return classInfo ? classInfo->name : enumInfo->name; }

    const ClassInfo* classInfo = nullptr;
    const EnumInfo* enumInfo = nullptr;
};

} // namespace runtime

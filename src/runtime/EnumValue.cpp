/*
 * An enumeration value reports its enumeration's registered name as its class name.
 */
#include "runtime/EnumValue.hpp"

namespace runtime {

std::string EnumValue::className() const { return enumInfo->name; }

} // namespace runtime

/*
 * A date value reports "Date" as its class name.
 */
#include "runtime/DateValue.hpp"

namespace runtime {

std::string DateValue::className() const { return "Date"; }

} // namespace runtime

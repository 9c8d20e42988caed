/*
 * Reports "List" as this object's runtime class name.
 */
#include "runtime/ValueList.hpp"

namespace runtime {

std::string ValueList::className() const { return "List"; }

} // namespace runtime

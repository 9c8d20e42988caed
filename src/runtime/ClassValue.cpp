/*
 * A class value reports "Class" when it holds a class, and "Enum" otherwise.
 */
#include "runtime/ClassValue.hpp"

namespace runtime {

std::string ClassValue::className() const { return classInfo ? "Class" : "Enum"; }

} // namespace runtime

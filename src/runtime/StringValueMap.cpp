/*
 * Names this map class for callers, such as the writer's refusal message.
 */
#include "runtime/StringValueMap.hpp"

namespace runtime {

std::string StringValueMap::className() const { return "haxe.ds.StringMap"; }

} // namespace runtime

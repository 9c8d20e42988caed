/*
 * Gives the integer-keyed map the class name it reports for itself.
 */
#include "runtime/IntKeyMap.hpp"

namespace runtime {

std::string IntKeyMap::className() const { return "haxe.ds.IntMap"; }

} // namespace runtime

/*
 * Gives a byte buffer its reported class name, haxe.io.Bytes.
 */
#include "runtime/ByteBuffer.hpp"

namespace runtime {

std::string ByteBuffer::className() const { return "haxe.io.Bytes"; }

} // namespace runtime

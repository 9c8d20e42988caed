#include "runtime/SerializedValueWriter.hpp"

namespace runtime {

void SerializedValueWriter::serialize(const Dynamic&) {}

std::string writeSerializedValue(const Dynamic& value) {
    SerializedValueWriter writer;
    writer.serialize(value);
    return writer.text();
}

} // namespace runtime

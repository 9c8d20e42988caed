#include "runtime/SerializedValueReader.hpp"

namespace runtime {

SerializedValueReader::SerializedValueReader(std::string_view text) : text_(text) {}
void SerializedValueReader::setResolver(std::optional<Resolver> resolver) {
    resolver_ = resolver ? *resolver : Resolver{};
}
SerializedValueReader::Resolver SerializedValueReader::defaultResolver() { return {}; }
Dynamic SerializedValueReader::unserialize() { return Dynamic(); }

Dynamic readSerializedValue(std::string_view text) { return SerializedValueReader(text).unserialize(); }
Dynamic readSerializedValue(const std::optional<std::string>& text) {
    return readSerializedValue(text ? std::string_view(*text) : std::string_view());
}
Dynamic readSerializedValue(const std::string& text) { return readSerializedValue(std::string_view(text)); }
Dynamic readSerializedValue(const char* text) {
    return readSerializedValue(text ? std::string_view(text) : std::string_view());
}

} // namespace runtime

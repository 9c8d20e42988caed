// SerializedValueWriter: writes values in the value serialization text, as the manifest tool
// emits asset lists: n t f, z and i for integers, k m p and d (at most 15 significant digits) for
// floats, y strings (URL-encoded, upper-case hex) with R for every later occurrence, arrays with
// u for runs of two or more nulls, anonymous objects with their fields in their own order. It
// never writes references, so a value that contains itself cannot be written: it throws
// "Cannot write a self-containing value"; other objects (class instances, lists, maps, ...) throw
// "Cannot write value of class " + class name, functions "Cannot write a function"; nesting
// deeper than kMaxDepth throws "Nesting too deep".
#pragma once

#include "runtime/Dynamic.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace runtime {

class SerializedValueWriter {
public:
    static constexpr size_t kMaxDepth = 512;

    // Appends one value to the text.
    void serialize(const Dynamic& value);
    const std::string& text() const { return out_; }

private:
    void writeTagged(char tag, size_t n); // a tag and a decimal count or index
    void writeInt(int32_t i);
    void writeFloat(double f);
    void writeString(const std::string& s);
    void writeArray(const Array& a);
    void writeObject(const Object& o);

    std::string out_;
    std::unordered_map<std::string, size_t> strings_;
    std::vector<const void*> open_; // containers being written, to refuse cycles
};

// The text of one value.
std::string writeSerializedValue(const Dynamic& value);

} // namespace runtime

// ByteBuffer: a buffer of bytes (`s` of the value serialization text).
#pragma once

#include "runtime/Object.hpp"
#include <cstdint>
#include <vector>

namespace runtime {

class ByteBuffer final : public Object {
public:
    std::string className() const override;

    std::vector<uint8_t> bytes;
};

} // namespace runtime

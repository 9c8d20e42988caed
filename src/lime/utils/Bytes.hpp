// lime.utils.Bytes: a byte string as an object, the form in which an asset class named by a
// manifest entry ("className") supplies the data of a binary, text or sound asset.
#pragma once

#include "runtime/Object.hpp"

#include <string>

namespace lime::utils {

class Bytes : public runtime::Object {
public:
    Bytes() = default;
    explicit Bytes(std::string data) : data(std::move(data)) {}
    std::string className() const override { return "lime.utils.Bytes"; }

    std::string data;
};

} // namespace lime::utils

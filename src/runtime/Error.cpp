#include "runtime/Error.hpp"

namespace runtime {

void throwError(const Dynamic& value) { throw Error(value); }

std::string errorText(const std::exception& e) {
    if (auto* err = dynamic_cast<const Error*>(&e)) return err->text();
    return e.what();
}

} // namespace runtime

// Keeps C++ exceptions inside the module: every exported function (Exports.cpp) runs its entry
// through guarded(), which turns any exception, an allocation failure included, into the entry
// point's failure value and an error text, on stderr and as the module's last error.
#pragma once

#include "native/LastError.hpp"

#include <cstdio>
#include <exception>
#include <utility>

namespace native {

template <class Result, class Body, class Failure>
Result guarded(const char* entry, Body&& body, Failure&& failure) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& error) {
        setLastError(entry, error.what());
    } catch (...) {
        setLastError(entry, "unknown exception");
    }
    std::fprintf(stderr, "%s\n", lastError());
    return std::forward<Failure>(failure)();
}

} // namespace native

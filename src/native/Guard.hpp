// Keeps C++ exceptions inside the module: every exported function (Exports.cpp) runs its entry
// through guarded(), which turns any exception, an allocation failure included, into the entry
// point's failure value and an error text on stderr.
#pragma once

#include <cstdio>
#include <exception>
#include <utility>

namespace native {

template <class Result, class Body, class Failure>
Result guarded(const char* entry, Body&& body, Failure&& failure) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", entry, error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: unknown exception\n", entry);
    }
    return std::forward<Failure>(failure)();
}

} // namespace native

// Keeps C++ exceptions inside the module: every extern "C" entry point runs its body through
// guarded(), which turns any exception into the entry point's failure value.
#pragma once

#include <utility>

namespace native {

template <class Result, class Body>
Result guarded(Result failure, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return failure;
    }
}

template <class Body>
void guarded(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}

} // namespace native

// Process-wide state that must outlive every other static: the program may close fonts, windows
// or sounds from its own static destructors, after this module's statics would have been
// destroyed. Immortal<T> builds T in place on first use and never destroys it.
#pragma once

#include <new>
#include <utility>

namespace native {

template <class T> class Immortal {
public:
    template <class... Args> explicit Immortal(Args&&... args) {
        ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
    }
    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

} // namespace native

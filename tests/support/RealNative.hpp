// Loads the real native module from the build's game folder into the native table, for tests
// that need real decoding, fonts or drawing. Headless: SDL's offscreen video and dummy audio
// drivers unless the environment already names drivers.
#pragma once

#include "lime/system/NativeApi.hpp"

#include <cstdlib>
#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace testsupport {

inline const lime::system::NativeApi& loadRealNative() {
    static lime::system::NativeApi api = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string path = std::string(QUILLFEN_GAME_DIR) + "/lime.so";
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) throw std::runtime_error("cannot open " + path + ": " + dlerror());
        lime::system::NativeApi table;
#define QUILLFEN_RESOLVE(ret, name, params)                                                                  \
    table.name = reinterpret_cast<ret(*) params>(dlsym(handle, #name));                                      \
    if (!table.name) throw std::runtime_error("missing entry point " #name);
        LIME_NATIVE_API(QUILLFEN_RESOLVE)
#undef QUILLFEN_RESOLVE
        return table;
    }();
    lime::system::installNative(&api);
    return api;
}

} // namespace testsupport

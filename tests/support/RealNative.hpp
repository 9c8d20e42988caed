// Loads the real native module from the build's game folder into the native table, for tests
// that need real decoding, fonts or drawing. Headless: SDL's offscreen video and dummy audio
// drivers unless the environment already names drivers.
#pragma once

#include "lime/system/NativeApi.hpp"
#include "support/Environment.hpp"

#ifdef _WIN32
#include "support/WindowsModule.hpp"
#else
#include <dlfcn.h>
#endif

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// The module as the build puts it into the game folder.
inline std::filesystem::path realNativePath() {
#ifdef _WIN32
    return std::filesystem::path(QUILLFEN_GAME_DIR) / "lime.dll";
#else
    return std::filesystem::path(QUILLFEN_GAME_DIR) / "lime.so";
#endif
}

#ifdef _WIN32
class LoadedModule {
public:
    LoadedModule() : handle_(loadWindowsModule(realNativePath())) {}
    void* entry(const char* name) const { return exportedFunction(handle_, name); }

private:
    void* handle_; // loaded for the life of the process, as the program keeps it
};
#else
class LoadedModule {
public:
    LoadedModule() : handle_(dlopen(realNativePath().c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) throw std::runtime_error("cannot open " + realNativePath().string() + ": " + dlerror());
    }
    void* entry(const char* name) const { return dlsym(handle_, name); }

private:
    void* handle_;
};
#endif

inline const lime::system::NativeApi& loadRealNative() {
    static lime::system::NativeApi api = [] {
        setEnv("SDL_VIDEODRIVER", "offscreen", false);
        setEnv("SDL_AUDIODRIVER", "dummy", false);
        const LoadedModule module;
        lime::system::NativeApi table;
#define QUILLFEN_RESOLVE(ret, name, params, ...)                                                             \
    table.name = reinterpret_cast<ret(*) params>(module.entry(#name));                                       \
    if (!table.name) throw std::runtime_error("missing entry point " #name);
        LIME_NATIVE_API(QUILLFEN_RESOLVE)
#undef QUILLFEN_RESOLVE
        return table;
    }();
    lime::system::installNative(&api);
    return api;
}

// The time that loadRealNativeOnVirtualClock's table gives, in milliseconds; only its caller moves it.
inline double& virtualClockMs() {
    static double ms = 0;
    return ms;
}

// The real module with a virtual clock (virtualClockMs), so that the timers and the frames run on
// the caller's schedule however fast the machine is.
inline const lime::system::NativeApi& loadRealNativeOnVirtualClock() {
    static lime::system::NativeApi api = [] {
        lime::system::NativeApi table = loadRealNative();
        table.lime_time_ms = [] { return virtualClockMs(); };
        return table;
    }();
    lime::system::installNative(&api);
    return api;
}

struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB
    uint32_t at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// A picture through the real module as the lime layer decodes it: checked for its size, then
// decoded into pixels of that size. Nothing when either refuses.
inline std::optional<DecodedPicture> decodeRealPicture(const unsigned char* data, size_t size) {
    const auto& api = loadRealNative();
    DecodedPicture picture;
    if (!api.lime_image_check(data, size, &picture.width, &picture.height)) return std::nullopt;
    picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    if (!api.lime_image_decode_into(data, size, picture.width, picture.height, picture.pixels.data()))
        return std::nullopt;
    return picture;
}

} // namespace testsupport

// Reaches into the SDL that the real module loaded (the same library instance), so tests can push
// the events a user or the system would cause and change a window as a window manager would. Only
// types come from SDL's headers; nothing links SDL.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#ifdef _WIN32
#include "support/WindowsModule.hpp"
#else
#include <dlfcn.h>
#endif

#include <cstring>
#include <stdexcept>
#include <string>

namespace nativetest {

#ifdef _WIN32
// SDL is linked into lime.dll and exports nothing there: its functions are found by name in the
// module's symbol table.
class LoadedSdl {
public:
    // Throws when the module is not loaded.
    LoadedSdl() {
        if (!loaded()) throw std::runtime_error("SDL is not loaded: load the native module first");
    }
    static bool loaded() { return testsupport::windowsModuleLoaded(L"lime.dll"); }

    void* find(const char* name) const { return testsupport::linkedFunction(L"lime.dll", name); }
};
#else
// The SDL library the module loaded, found with RTLD_NOLOAD.
class LoadedSdl {
public:
    // Throws when SDL is not loaded.
    LoadedSdl() : handle_(dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD)) {
        if (!handle_) throw std::runtime_error("SDL is not loaded: load the native module first");
    }
    LoadedSdl(const LoadedSdl&) = delete;
    LoadedSdl& operator=(const LoadedSdl&) = delete;
    ~LoadedSdl() { dlclose(handle_); }
    static bool loaded() {
        void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (sdl) dlclose(sdl);
        return sdl != nullptr;
    }

    void* find(const char* name) const { return dlsym(handle_, name); }

private:
    void* handle_;
};
#endif

// The audio driver SDL itself says it opened, read from the library the module loaded; empty
// while SDL is not loaded or no audio is open.
inline std::string currentAudioDriver() {
    if (!LoadedSdl::loaded()) return {};
    const LoadedSdl sdl;
    auto current = reinterpret_cast<const char* (*)()>(sdl.find("SDL_GetCurrentAudioDriver"));
    const char* name = current ? current() : nullptr;
    return name ? name : "";
}

class SdlProbe {
public:
    SdlProbe() {
        resolve(pushEvent_, "SDL_PushEvent");
        resolve(fromId_, "SDL_GetWindowFromID");
        resolve(title_, "SDL_GetWindowTitle");
        resolve(setSize_, "SDL_SetWindowSize");
        resolve(flags_, "SDL_GetWindowFlags");
    }

    // The id of the window whose title is exactly `title`, or 0.
    Uint32 windowId(const std::string& title) const {
        for (Uint32 id = 1; id < 256; ++id)
            if (SDL_Window* w = fromId_(id); w && title == title_(w)) return id;
        return 0;
    }
    void setWindowSize(Uint32 id, int width, int height) const { setSize_(fromId_(id), width, height); }
    Uint32 windowFlags(Uint32 id) const { return flags_(fromId_(id)); }

    void push(SDL_Event event) const {
        if (pushEvent_(&event) != 1) throw std::runtime_error("SDL_PushEvent failed");
    }
    void pushWindowEvent(Uint32 id, Uint8 which, int data1 = 0, int data2 = 0) const {
        SDL_Event e{};
        e.window = SDL_WindowEvent{SDL_WINDOWEVENT, 0, id, which, 0, 0, 0, data1, data2};
        push(e);
    }
    void pushButton(Uint32 id, bool down, Uint8 button, int x, int y) const {
        SDL_Event e{};
        e.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void pushMotion(Uint32 id, int x, int y) const {
        SDL_Event e{};
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    void pushKey(Uint32 id, SDL_Keycode sym, Uint16 mod, bool repeat = false) const {
        SDL_Event e{};
        e.key.type = SDL_KEYDOWN;
        e.key.windowID = id;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        push(e);
    }
    void pushQuit() const {
        SDL_Event e{};
        e.type = SDL_QUIT;
        push(e);
    }

private:
    template <class F> void resolve(F*& slot, const char* name) {
        slot = reinterpret_cast<F*>(sdl_.find(name));
        if (!slot) throw std::runtime_error(std::string("missing ") + name);
    }

    LoadedSdl sdl_;
    int (*pushEvent_)(SDL_Event*) = nullptr;
    SDL_Window* (*fromId_)(Uint32) = nullptr;
    const char* (*title_)(SDL_Window*) = nullptr;
    void (*setSize_)(SDL_Window*, int, int) = nullptr;
    Uint32 (*flags_)(SDL_Window*) = nullptr;
};

} // namespace nativetest

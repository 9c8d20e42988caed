// Reaches into the SDL that the real module loaded (the same library instance, found with
// RTLD_NOLOAD), so tests can push the events a user or the system would cause and change a
// window as a window manager would. Only types come from SDL's headers; nothing links SDL.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace nativetest {

// The audio driver SDL itself says it opened, read from the library the module loaded; empty
// while SDL is not loaded or no audio is open.
inline std::string currentAudioDriver() {
    std::string driver;
    if (void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD)) {
        auto current = reinterpret_cast<const char* (*)()>(dlsym(sdl, "SDL_GetCurrentAudioDriver"));
        if (const char* name = current ? current() : nullptr) driver = name;
        dlclose(sdl);
    }
    return driver;
}

class SdlProbe {
public:
    SdlProbe() {
        handle_ = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (!handle_) throw std::runtime_error("SDL is not loaded: load the native module first");
        resolve(pushEvent_, "SDL_PushEvent");
        resolve(fromId_, "SDL_GetWindowFromID");
        resolve(title_, "SDL_GetWindowTitle");
        resolve(setSize_, "SDL_SetWindowSize");
        resolve(flags_, "SDL_GetWindowFlags");
    }
    SdlProbe(const SdlProbe&) = delete;
    SdlProbe& operator=(const SdlProbe&) = delete;
    ~SdlProbe() { dlclose(handle_); }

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
        slot = reinterpret_cast<F*>(dlsym(handle_, name));
        if (!slot) throw std::runtime_error(std::string("missing ") + name);
    }

    void* handle_ = nullptr;
    int (*pushEvent_)(SDL_Event*) = nullptr;
    SDL_Window* (*fromId_)(Uint32) = nullptr;
    const char* (*title_)(SDL_Window*) = nullptr;
    void (*setSize_)(SDL_Window*, int, int) = nullptr;
    Uint32 (*flags_)(SDL_Window*) = nullptr;
};

} // namespace nativetest

#include "native/SdlRuntime.hpp"

#include "native/Immortal.hpp"
#include "native/api.h"

namespace native {

SdlRuntime& SdlRuntime::instance() {
    static Immortal<SdlRuntime> runtime;
    return runtime.get();
}

bool SdlRuntime::videoReady(bool highDpi) {
    if (!tried_) {
        tried_ = true;
        // Windows scales a high-DPI back buffer only when asked before video starts. Named by
        // its text: older SDL headers lack the macro. Other platforms ignore it.
        if (highDpi) SDL_SetHint("SDL_WINDOWS_DPI_SCALING", "1");
        // A cut-off WAV is refused rather than played short.
        SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
        // Closing the last window is a close request like any other: the program decides.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // Software windows show their pixels through the driver's own framebuffer, not through
        // an OpenGL texture, so software rendering still works where OpenGL does not.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        events_ = video_ || SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    }
    return video_;
}

bool SdlRuntime::eventsReady() {
    videoReady();
    return events_;
}

SDL_Cursor* SdlRuntime::cursor(int which) {
    if (!videoReady()) return nullptr;
    SDL_Cursor*& slot = which == LIME_CURSOR_POINTER ? hand_ : arrow_;
    if (!slot)
        slot = SDL_CreateSystemCursor(which == LIME_CURSOR_POINTER ? SDL_SYSTEM_CURSOR_HAND
                                                                   : SDL_SYSTEM_CURSOR_ARROW);
    return slot;
}

} // namespace native

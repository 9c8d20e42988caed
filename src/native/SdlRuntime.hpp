// The module's hold on SDL: its hints, the video and event subsystems, started on first use, and
// the system cursors. Kept for the whole process and never shut down (see Immortal). Main thread
// only. Every hint and subsystem the main thread sets up is set up here, at the first call, and
// before the audio device's opening thread starts (AudioOutput), since SDL locks neither.
#pragma once

#include <SDL.h>

namespace native {

class SdlRuntime final {
public:
    static SdlRuntime& instance();

    // True once windows can be made; false when no video driver starts. highDpi asks for a
    // high-DPI back buffer where the platform decides that when video starts (Windows).
    bool videoReady(bool highDpi = false);
    // True once events can be waited for: with video when it starts, else events alone.
    bool eventsReady();
    // The shared system cursor for a lime_cursor value; NULL when the driver has none.
    SDL_Cursor* cursor(int which);

private:
    bool tried_ = false, video_ = false, events_ = false;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
};

} // namespace native

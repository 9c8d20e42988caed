// The module's hold on SDL: the video and event subsystems, started on first use, and the system
// cursors. Kept for the whole process and never shut down (see Immortal). Main thread only.
#pragma once

#include <SDL.h>

namespace native {

class SdlRuntime final {
public:
    static SdlRuntime& instance();

    // True once windows can be made; false when no video driver starts.
    bool videoReady();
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

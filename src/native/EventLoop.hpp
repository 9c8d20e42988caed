// The application loop of lime_app_exec: frames paced at the frame rate, sleeping in SDL's event
// wait between them; SDL events turned into the program's mouse and window callbacks; finished
// sounds reported. Not re-entrant. Main thread only.
#pragma once

#include "native/api.h"

#include <SDL.h>

namespace native {

class EventLoop final {
public:
    static EventLoop& instance();

    // Runs until quit(); returns its code, or -1 when already running or when events cannot start.
    int exec(const lime_app_callbacks& callbacks, void* user, int frameRate);
    // The loop makes no further callback and exec returns the code.
    void quit(int code);
    // Frames per second from the next frame on; 0 or less runs frames back to back.
    void setFrameRate(int frameRate);

private:
    void waitForEvents();
    void dispatch(const SDL_Event& event);
    void windowEvent(const SDL_WindowEvent& event);
    void mouseButton(const SDL_MouseButtonEvent& event);
    void keyDown(const SDL_KeyboardEvent& event);
    void closeAll();
    void deliverWindowNotices();
    void deliverFinishedSounds();
    void runFrame(double now);
    void report(lime_window* window, int type, int width, int height);
    // Reports the window's shown size when it differs from the one last reported.
    void reportSize(lime_window* window);

    const lime_app_callbacks* callbacks_ = nullptr;
    void* user_ = nullptr;
    bool running_ = false, quitting_ = false;
    int exitCode_ = 0;
    double periodMs_ = 0, nextFrameMs_ = 0, lastUpdateMs_ = 0;
};

// Milliseconds on the performance counter since the module first asked.
double nowMs();

} // namespace native

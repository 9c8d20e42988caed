// A window with its renderer (struct lime_window of the C ABI). Made with OpenGL rendering when
// asked and available, software rendering otherwise. Owns its canvas and knows its live textures,
// which it empties when it closes. Main thread only.
#pragma once

#include "native/Canvas.hpp"
#include "native/SdlHandles.hpp"
#include "native/Texture.hpp"
#include "native/api.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

struct lime_window final {
    // NULL when SDL can make neither kind of window.
    static std::unique_ptr<lime_window> create(const lime_window_config& config);
    ~lime_window();
    lime_window(const lime_window&) = delete;
    lime_window& operator=(const lime_window&) = delete;

    // The window SDL reports events for, or NULL once it is closed.
    static lime_window* fromId(Uint32 id);
    // Every open window, oldest first.
    static const std::vector<lime_window*>& all();
    // False once the window has been closed (a callback may close windows).
    static bool isOpen(const lime_window* window);

    SDL_Renderer* renderer() const { return renderer_.get(); }
    native::Canvas& canvas() { return canvas_; }
    const char* contextType() const { return contextType_.c_str(); }

    void setTitle(const char* title);
    // What the window shows, which SDL's size may not be (ShownSize).
    void size(int* width, int* height);
    double scale() const;
    bool fullscreen() const;
    // Changes the mode; the change is reported by the event loop (takeFullscreenNotice).
    void setFullscreen(bool on);
    std::optional<bool> takeFullscreenNotice();
    // True when (width, height) differs from the size last reported, which it becomes.
    bool noteReportedSize(int width, int height);

    void adopt(lime_texture* texture) { textures_.insert(texture); }
    void forget(lime_texture* texture) { textures_.erase(texture); }

private:
    lime_window(native::WindowPtr window, native::RendererPtr renderer, uint32_t clear);

    native::WindowPtr window_;
    native::RendererPtr renderer_;
    native::ShownSize shown_;
    native::Canvas canvas_;
    uint32_t clear_; // the background, or transparent
    std::string contextType_;
    std::unordered_set<lime_texture*> textures_;
    std::optional<bool> fullscreenNotice_;
    int reportedWidth_ = 0, reportedHeight_ = 0;
};

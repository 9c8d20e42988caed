// Windows: creation with OpenGL or software rendering, the open-window registry, and the
// window entry points.
#include "native/Window.hpp"

#include "native/Entries.hpp"
#include "native/Immortal.hpp"
#include "native/LastError.hpp"
#include "native/SdlRuntime.hpp"

#include <algorithm>
#include <cstring>

namespace native {
namespace {

// The key under which each SDL window holds its lime_window; the constructor sets it and fromId
// reads it back.
const char* const kWindowDataKey = "lime_window";

// The open windows in creation order: create appends a window only after it succeeds, and the
// destructor removes it.
std::vector<lime_window*>& registry() {
    static Immortal<std::vector<lime_window*>> windows;
    return windows.get();
}

// SDL refuses windows with a side above this and has none below 1.
constexpr int kMaxWindowSide = 16384;

// Example: 0 becomes 1, and 20000 becomes 16384.
int windowSide(int asked) { return std::clamp(asked, 1, kMaxWindowSide); }

// Example: 1 gives 0 (none), 3 gives 2, and 8 gives 4.
int multisamples(int antialiasing) { return antialiasing >= 4 ? 4 : antialiasing >= 2 ? 2 : 0; }

// Buffer attributes must be set before the window that uses them is made.
void requestGlBuffers(const lime_window_config& c) {
    // Resetting first keeps attributes set for an earlier window from carrying over.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, c.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, c.stencil ? 8 : 0);
    const int samples = multisamples(c.antialiasing);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    // Only 32 asks for 8 bits a channel; any other value keeps the platform's defaults.
    if (c.color_depth == 32)
        for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_ALPHA_SIZE})
            SDL_GL_SetAttribute(channel, 8);
}

// Each row adds its flag when its value is nonzero. HIDDEN and SHOWN come from opposite tests, so
// exactly one of them is set. Full screen uses the desktop mode, not a mode change.
Uint32 windowFlags(const lime_window_config& c, bool hardware) {
    const struct {
        int asked;
        Uint32 flag;
    } table[] = {
        {c.resizable, SDL_WINDOW_RESIZABLE},
        {c.borderless, SDL_WINDOW_BORDERLESS},
        {c.hidden, SDL_WINDOW_HIDDEN},
        {!c.hidden, SDL_WINDOW_SHOWN},
        {c.maximized, SDL_WINDOW_MAXIMIZED},
        {c.minimized, SDL_WINDOW_MINIMIZED},
        {c.always_on_top, SDL_WINDOW_ALWAYS_ON_TOP},
        {c.allow_high_dpi, SDL_WINDOW_ALLOW_HIGHDPI},
        {c.fullscreen, SDL_WINDOW_FULLSCREEN_DESKTOP},
        {hardware, SDL_WINDOW_OPENGL},
    };
    Uint32 flags = 0;
    for (const auto& row : table)
        if (row.asked) flags |= row.flag;
    return flags;
}

// Finds the render driver with this exact name, so hardware always means SDL's "opengl" driver.
// Returns -1 when there is no such driver.
int renderDriverIndex(const char* name) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

RendererPtr makeRenderer(SDL_Window* window, const lime_window_config& c, bool hardware) {
    const int driver = renderDriverIndex(hardware ? "opengl" : "software");
    // With no such driver, create moves on to its next kind of window.
    if (driver < 0) return nullptr;
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (hardware ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
    if (c.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    return RendererPtr(SDL_CreateRenderer(window, driver, flags));
}

uint32_t clearColourOf(const lime_window_config& c) {
    // Example: background 0x336699 gives opaque 0xFF336699, and any bits above 24 are dropped.
    // Without a background the value is 0, fully transparent.
    return c.has_background ? 0xFF000000u | (c.background & 0xFFFFFFu) : 0u;
}

} // namespace
} // namespace native

using namespace native;

// shown_ is declared before canvas_, so it is built first, in time for canvas_ to be given it.
lime_window::lime_window(WindowPtr window, RendererPtr renderer, uint32_t clear)
    : window_(std::move(window)), renderer_(std::move(renderer)), shown_(window_.get()),
      canvas_(window_.get(), renderer_.get(), shown_), clear_(clear) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    // Taken from the renderer actually made, so a window that fell back to software reports
    // "software".
    contextType_ = info.name && std::strcmp(info.name, "opengl") == 0 ? "opengl" : "software";
    SDL_SetWindowData(window_.get(), kWindowDataKey, this);
    // The reported size starts as the current size, so the first noteReportedSize with that same
    // size returns false.
    size(&reportedWidth_, &reportedHeight_);
}

std::unique_ptr<lime_window> lime_window::create(const lime_window_config& c) {
    // The first window's choice counts (the only one the program makes).
    if (!SdlRuntime::instance().videoReady(c.allow_high_dpi != 0)) return nullptr;
    std::unique_ptr<lime_window> made;
    // First tries OpenGL, but only when c.hardware asks for it, then software. Once a window is
    // made, the later pass is skipped. Example: hardware asked but no "opengl" driver, so the
    // software pass makes the window.
    for (bool hardware : {true, false}) {
        if (made || (hardware && !c.hardware)) continue;
        if (hardware)
            requestGlBuffers(c);
        else
            SDL_GL_ResetAttributes();
        WindowPtr window(SDL_CreateWindow(c.title ? c.title : "", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, windowSide(c.width), windowSide(c.height),
                                          windowFlags(c, hardware)));
        RendererPtr renderer = window ? makeRenderer(window.get(), c, hardware) : nullptr;
        // A failed window or renderer moves on to the next kind. When both kinds fail, create
        // returns null and SDL's error stays for the entry point.
        if (!renderer) continue;
        made.reset(new lime_window(std::move(window), std::move(renderer), clearColourOf(c)));
    }
    if (!made) return nullptr;
    // The background shows until the program's first frame.
    made->canvas_.begin(made->clear_);
    made->canvas_.present();
    registry().push_back(made.get());
    return made;
}

lime_window::~lime_window() {
    // Each texture of this window is detached, so it stays inert until the program destroys it.
    for (lime_texture* texture : textures_) texture->detach();
    auto& windows = registry();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

lime_window* lime_window::fromId(Uint32 id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    // Returns null for an unknown id, and for a window that carries no lime_window data.
    return window ? static_cast<lime_window*>(SDL_GetWindowData(window, kWindowDataKey)) : nullptr;
}

const std::vector<lime_window*>& lime_window::all() { return registry(); }

bool lime_window::isOpen(const lime_window* window) {
    const auto& windows = registry();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

void lime_window::setTitle(const char* title) { SDL_SetWindowTitle(window_.get(), title ? title : ""); }

void lime_window::size(int* width, int* height) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    // The size goes through shown_.correct, so it can differ from what SDL reports.
    shown_.correct(w, h);
    if (width) *width = w;
    if (height) *height = h;
}

double lime_window::scale() const {
    int w = 0, h = 0, pixelsWide = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    SDL_GetWindowSizeInPixels(window_.get(), &pixelsWide, &pixelsHigh);
    // Example: 800 wide and 1600 pixels gives 2.0. A zero width from either call gives 1.0.
    return w > 0 && pixelsWide > 0 ? static_cast<double>(pixelsWide) / w : 1.0;
}

bool lime_window::fullscreen() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void lime_window::setFullscreen(bool on) {
    // Asking for the current mode does nothing, so the canvas is left as it is.
    if (on == fullscreen()) return;
    canvas_.invalidate();
    // The notice is recorded only when SDL accepts the change, so a failed switch is never
    // reported.
    if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreenNotice_ = on;
}

std::optional<bool> lime_window::takeFullscreenNotice() {
    // Returns the pending notice and clears it, so each change is reported once.
    return std::exchange(fullscreenNotice_, std::nullopt);
}

bool lime_window::noteReportedSize(int width, int height) {
    if (width == reportedWidth_ && height == reportedHeight_) return false;
    reportedWidth_ = width;
    reportedHeight_ = height;
    return true;
}

namespace native::entry {

lime_window* lime_window_create(const lime_window_config* config) {
    // Ownership passes to the caller as a raw handle; lime_window_close takes it back.
    lime_window* made = config ? lime_window::create(*config).release() : nullptr;
    if (!made) setLastError("lime_window_create", config ? SDL_GetError() : "no configuration");
    return made;
}

// Rewrapping the handle deletes the window when this scope ends; a null handle does nothing.
void lime_window_close(lime_window* window) { std::unique_ptr<lime_window> closing(window); }

void lime_window_set_title(lime_window* window, const char* title) {
    if (window) window->setTitle(title);
}

void lime_window_get_size(lime_window* window, int* width, int* height) {
    if (window) {
        window->size(width, height);
        return;
    }
    // A null window reports 0 x 0.
    if (width) *width = 0;
    if (height) *height = 0;
}

double lime_window_get_scale(lime_window* window) { return window ? window->scale() : 1.0; }

int lime_window_get_fullscreen(lime_window* window) { return window && window->fullscreen() ? 1 : 0; }

void lime_window_set_fullscreen(lime_window* window, int fullscreen) {
    if (window) window->setFullscreen(fullscreen != 0);
}

void lime_window_set_cursor(lime_window* window, int cursor) {
    if (!window) return;
    // An unknown cursor number yields no shape and leaves the current cursor.
    if (SDL_Cursor* shape = SdlRuntime::instance().cursor(cursor)) SDL_SetCursor(shape);
}

const char* lime_window_get_context_type(lime_window* window) {
    return window ? window->contextType() : "software";
}

} // namespace native::entry

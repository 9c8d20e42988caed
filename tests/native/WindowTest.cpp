// Windows made from a lime_window_config through the real module: the options reach SDL's window,
// both renderers can be asked for, and the window's own entry points.
#include "NativeWindows.hpp"
#include "SdlProbe.hpp"
#include "support/Environment.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using nativetest::WindowPtr;

TEST(Window, ConfigOptionsBecomeWindowFlags) {
    const auto& api = testsupport::loadRealNative();
    nativetest::SdlProbe sdl;
    // A pointer to an int member lets one loop switch any option of the config.
    const struct {
        const char* name;
        int lime_window_config::*option;
        Uint32 flag;
    } cases[] = {
        {"resizable", &lime_window_config::resizable, SDL_WINDOW_RESIZABLE},
        {"borderless", &lime_window_config::borderless, SDL_WINDOW_BORDERLESS},
        {"hidden", &lime_window_config::hidden, SDL_WINDOW_HIDDEN},
        {"always on top", &lime_window_config::always_on_top, SDL_WINDOW_ALWAYS_ON_TOP},
        {"high DPI", &lime_window_config::allow_high_dpi, SDL_WINDOW_ALLOW_HIGHDPI},
        {"fullscreen", &lime_window_config::fullscreen, SDL_WINDOW_FULLSCREEN_DESKTOP},
    };
    for (const auto& c : cases) {
        for (int on : {0, 1}) {
            lime_window_config config = nativetest::hiddenWindow(c.name, 40, 30);
            // Both are cleared first so that, for the resizable and hidden rows, the off case
            // really starts from 0 whatever hiddenWindow sets.
            config.resizable = config.hidden = 0;
            config.*c.option = on;
            WindowPtr window{api.lime_window_create(&config)};
            ASSERT_NE(window, nullptr) << c.name;
            // The window is found by its title, which is the case name.
            const Uint32 flags = sdl.windowFlags(sdl.windowId(c.name));
            // All bits of the flag must be set for it to count as on.
            EXPECT_EQ((flags & c.flag) == c.flag, on == 1) << c.name << " " << on;
        }
    }
}

TEST(Window, HardwareAsksForOpenGlAndSoftwareGetsSoftware) {
    const auto& api = testsupport::loadRealNative();
    nativetest::SdlProbe sdl;
    for (int hardware : {0, 1}) {
        lime_window_config config = nativetest::hiddenWindow(hardware ? "hardware" : "software", 40, 30);
        config.hardware = hardware;
        // The full set of context options is asked for, and the window must still be made with
        // them.
        config.depth = config.stencil = 1;
        config.antialiasing = 4;
        config.color_depth = 32;
        config.vsync = 1;
        WindowPtr window{api.lime_window_create(&config)};
        ASSERT_NE(window, nullptr) << hardware;
        const std::string type = api.lime_window_get_context_type(window.get());
        const bool opengl =
            (sdl.windowFlags(sdl.windowId(hardware ? "hardware" : "software")) & SDL_WINDOW_OPENGL) != 0;
        // OpenGL may not be obtained even when asked for, so the type is only required to agree
        // with SDL's own flag.
        if (hardware)
            EXPECT_EQ(type == "opengl", opengl) << "the type names what was obtained";
        else
            EXPECT_EQ(type, "software");
    }
}

TEST(Window, TitleSizeFullscreenAndCursor) {
    const auto& api = testsupport::loadRealNative();
    nativetest::SdlProbe sdl;
    lime_window_config config = nativetest::hiddenWindow("first title", 50, 40);
    WindowPtr window{api.lime_window_create(&config)};
    ASSERT_NE(window, nullptr);
    api.lime_window_set_title(window.get(), "second title");
    // The old title no longer matches any window, showing SDL's title changed and not only a
    // stored copy.
    EXPECT_EQ(sdl.windowId("first title"), 0u);
    EXPECT_NE(sdl.windowId("second title"), 0u);

    EXPECT_EQ(api.lime_window_get_fullscreen(window.get()), 0);
    api.lime_window_set_fullscreen(window.get(), 1);
    EXPECT_EQ(api.lime_window_get_fullscreen(window.get()), 1);
    api.lime_window_set_fullscreen(window.get(), 0);
    EXPECT_EQ(api.lime_window_get_fullscreen(window.get()), 0);

    // Only checked for completing without failure; nothing is read back.
    api.lime_window_set_cursor(window.get(), LIME_CURSOR_POINTER);
    api.lime_window_set_cursor(window.get(), LIME_CURSOR_ARROW);

    int width = -1, height = -1;
    // A null window writes 0 sizes, reports the software type, and create with no config gives
    // null.
    api.lime_window_get_size(nullptr, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_STREQ(api.lime_window_get_context_type(nullptr), "software");
    EXPECT_EQ(api.lime_window_create(nullptr), nullptr);
}

// Sizes SDL cannot make are taken into its range instead of failing the window.
TEST(Window, SizesOfZeroNegativeAndHugeStillMakeAWindow) {
    const auto& api = testsupport::loadRealNative();
    const struct {
        int width, height, madeWidth, madeHeight;
    } cases[] = {{0, 0, 1, 1}, {-5, 30, 1, 30}, {40, -2147483647 - 1, 40, 1}, {2147483647, 2, 16384, 2}};
    for (const auto& c : cases) {
        lime_window_config config = nativetest::hiddenWindow("sizes", c.width, c.height);
        WindowPtr window{api.lime_window_create(&config)};
        ASSERT_NE(window, nullptr) << c.width << " x " << c.height;
        int width = 0, height = 0;
        api.lime_window_get_size(window.get(), &width, &height);
        EXPECT_EQ(width, c.madeWidth);
        EXPECT_EQ(height, c.madeHeight);
    }
}

} // namespace

namespace {

// With no OpenGL library to load, a hardware window comes up with software rendering.
TEST(Window, HardwareFallsBackToSoftwareWhenOpenGlFails) {
    const auto& api = testsupport::loadRealNative();
    // Each path points at a missing library so OpenGL cannot load; they are unset right after
    // creation and before any ASSERT, so a failure here leaves no setting behind for other tests.
    testsupport::setEnv("SDL_OPENGL_LIBRARY", "/nonexistent/libGL.so.1");
    testsupport::setEnv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so.1");
    testsupport::setEnv("SDL_VIDEO_GL_DRIVER", "/nonexistent/libGL.so.1");
    lime_window_config config = nativetest::hiddenWindow("fallback", 32, 32);
    config.hardware = 1;
    WindowPtr window{api.lime_window_create(&config)};
    testsupport::unsetEnv("SDL_OPENGL_LIBRARY");
    testsupport::unsetEnv("SDL_VIDEO_EGL_DRIVER");
    testsupport::unsetEnv("SDL_VIDEO_GL_DRIVER");
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(api.lime_window_get_context_type(window.get()), "software");
    uint32_t pixel = 0;
    // The software fallback must still render a frame that can be read back.
    ASSERT_EQ(api.lime_render_read_pixels(window.get(), 1, 1, 1, 1, &pixel), 1);
    EXPECT_EQ(pixel, 0xFF102030u);
}

} // namespace

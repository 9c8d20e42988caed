// What the program relies on from the native module, as one table of cases run against the real
// module (tests/native) and against the in-process fake (tests/lime), so that the fake cannot
// drift from what it stands in for. Only what both give the same way: window state, drawing
// read back through read_pixels, the texture update's report, refusals of what does not decode,
// and the event loop's quit and nesting.
#pragma once

#include "lime/system/NativeApi.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

// One case of the contract. Its name serves as the test's name and as its printed parameter. The
// check takes the table under test and reports only through gtest expectations and assertions.
struct ContractCase {
    const char* name;
    void (*check)(const lime::system::NativeApi& api);
};

// gtest prints a parameter through operator<< when it finds one, so a failing case shows as its
// name.
inline std::ostream& operator<<(std::ostream& out, const ContractCase& c) { return out << c.name; }

namespace contract {

// Starts from a zeroed config, so every field not set here stays zero. The result is hidden and
// asks for no hardware, which is why the first case expects the context type "software".
inline lime_window_config hiddenSoftwareWindow(int width, int height) {
    lime_window_config c{};
    c.title = "contract";
    c.width = width;
    c.height = height;
    c.hidden = 1;
    c.hardware = 0;
    return c;
}

// A window and a texture of the table under test, closed with the case.
class Window {
public:
    // The handle stays null when the table refuses the window. The destructor and the cases check
    // for that before relying on it.
    Window(const lime::system::NativeApi& api, int width, int height) : api_(api) {
        const lime_window_config c = hiddenSoftwareWindow(width, height);
        handle_ = api.lime_window_create(&c);
    }
    // The textures made through texture() are destroyed first, while the window they were made for
    // is still open.
    ~Window() {
        for (lime_texture* t : textures_) api_.lime_texture_destroy(t);
        if (handle_) api_.lime_window_close(handle_);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    lime_window* get() const { return handle_; }
    // Only textures the table actually made are kept for destruction. A refused create, such as
    // the zero-width one, leaves nothing to destroy. Textures made straight through the table are
    // not tracked and must be destroyed by the case.
    lime_texture* texture(int width, int height, const uint32_t* pixels) {
        lime_texture* t = api_.lime_texture_create(handle_, width, height, pixels);
        if (t) textures_.push_back(t);
        return t;
    }
    // One frame of the texture drawn by `matrix` (no smoothing, alpha 1) over black.
    void frame(lime_texture* texture, const double* matrix) {
        // Each frame starts cleared to opaque black, so any pixel that no draw reaches reads
        // kBlack.
        api_.lime_render_begin(handle_, 0xFF000000u);
        // A null texture gives a frame of only the clear colour.
        if (texture) api_.lime_render_draw(handle_, texture, matrix, 1.0, 0);
        api_.lime_render_present(handle_);
    }
    // A refused read fails an expectation that names the coordinates, and then returns 0.
    uint32_t pixel(int x, int y) const {
        uint32_t out = 0;
        EXPECT_EQ(api_.lime_render_read_pixels(handle_, x, y, 1, 1, &out), 1) << x << "," << y;
        return out;
    }

private:
    const lime::system::NativeApi& api_;
    lime_window* handle_ = nullptr;
    std::vector<lime_texture*> textures_;
};

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kQuad[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}; // 2x2, rows top first
// Scales by 2 and moves by (4,2), so texel (i,j) covers pixels x 4+2i..5+2i and y 2+2j..3+2j. The
// 2x2 quad therefore fills x 4..7, y 2..5.
constexpr double kTwiceAt4And2[6] = {2, 0, 0, 2, 4, 2};

inline void windowKeepsWhatItWasMadeWith(const lime::system::NativeApi& api) {
    Window window(api, 40, 30);
    ASSERT_NE(window.get(), nullptr);
    int width = 0, height = 0;
    api.lime_window_get_size(window.get(), &width, &height);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(api.lime_window_get_fullscreen(window.get()), 0);
    EXPECT_EQ(api.lime_window_get_scale(window.get()), 1.0);
    EXPECT_EQ(std::string(api.lime_window_get_context_type(window.get())), "software");
}

// With nearest sampling, pixel (7,3) maps to texel (1.5,0.5), which gives kQuad[1]. Pixel (5,5)
// maps to (0.5,1.5), which gives kQuad[2]. Pixel (3,2) lies just left of the quad, and (8,6) just
// past its lower right corner.
inline void drawsWhereTheMatrixPutsTheTexture(const lime::system::NativeApi& api) {
    Window window(api, 16, 12);
    lime_texture* quad = window.texture(2, 2, kQuad);
    ASSERT_NE(quad, nullptr);
    window.frame(quad, kTwiceAt4And2);
    EXPECT_EQ(window.pixel(4, 2), kQuad[0]);
    EXPECT_EQ(window.pixel(7, 3), kQuad[1]);
    EXPECT_EQ(window.pixel(5, 5), kQuad[2]);
    EXPECT_EQ(window.pixel(7, 5), kQuad[3]);
    EXPECT_EQ(window.pixel(3, 2), kBlack);
    EXPECT_EQ(window.pixel(8, 6), kBlack);
    // Clipped: only the left column of texels is inside.
    api.lime_render_begin(window.get(), kBlack);
    // A clip 6 wide keeps x 0..5. That covers pixels 4 and 5, which show texel column 0, and cuts
    // off pixel 6.
    api.lime_render_clip(window.get(), 0, 0, 6, 12);
    api.lime_render_draw(window.get(), quad, kTwiceAt4And2, 1.0, 0);
    api.lime_render_present(window.get());
    EXPECT_EQ(window.pixel(5, 2), kQuad[0]);
    EXPECT_EQ(window.pixel(6, 2), kBlack);
}

// The texture belongs to `own`, so drawing it on `other` must leave that frame black wherever the
// quad would fall.
inline void aTextureDrawsOnlyOnItsOwnWindow(const lime::system::NativeApi& api) {
    Window own(api, 16, 12), other(api, 16, 12);
    lime_texture* quad = own.texture(2, 2, kQuad);
    ASSERT_NE(quad, nullptr);
    other.frame(quad, kTwiceAt4And2);
    EXPECT_EQ(other.pixel(4, 2), kBlack);
}

inline void anUpdateReportsWhetherThePixelsAreIn(const lime::system::NativeApi& api) {
    Window window(api, 16, 12);
    lime_texture* quad = window.texture(2, 2, kQuad);
    ASSERT_NE(quad, nullptr);
    const uint32_t grey[4] = {0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u};
    // A successful update reports 1, and the next frame shows the new pixels.
    EXPECT_EQ(api.lime_texture_update(quad, grey), 1);
    window.frame(quad, kTwiceAt4And2);
    EXPECT_EQ(window.pixel(4, 2), 0xFF808080u);
    EXPECT_EQ(api.lime_texture_update(quad, nullptr), 0);
    // rfind with position 0 checks that the error starts with the entry's name.
    EXPECT_EQ(std::string(api.lime_get_error()).rfind("lime_texture_update: ", 0), 0u)
        << api.lime_get_error();
    window.frame(quad, kTwiceAt4And2);
    EXPECT_EQ(window.pixel(4, 2), 0xFF808080u) << "a failed update keeps what the texture showed";
}

// Reads must lie wholly inside the last presented frame, which here is 16x12.
inline void readsOnlyInsideTheLastFrame(const lime::system::NativeApi& api) {
    Window window(api, 16, 12);
    window.frame(nullptr, nullptr);
    uint32_t out[4] = {};
    EXPECT_EQ(api.lime_render_read_pixels(window.get(), 0, 0, 1, 1, out), 1);
    EXPECT_EQ(out[0], kBlack);
    EXPECT_EQ(api.lime_render_read_pixels(window.get(), -1, 0, 1, 1, out), 0);
    // Reading 2 pixels from x 15 reaches x 16, one past the edge, so the whole read is refused
    // rather than clipped.
    EXPECT_EQ(api.lime_render_read_pixels(window.get(), 15, 11, 2, 1, out), 0);
}

inline void whatDoesNotDecodeIsRefused(const lime::system::NativeApi& api) {
    // sizeof includes the closing NUL, so the data passed is the text plus one zero byte.
    const unsigned char junk[] = "no picture, font or sound";
    int width = 0, height = 0;
    uint32_t pixels[4] = {};
    EXPECT_EQ(api.lime_image_check(junk, sizeof junk, &width, &height), 0);
    EXPECT_EQ(api.lime_image_decode_into(junk, sizeof junk, 2, 2, pixels), 0);
    EXPECT_EQ(api.lime_font_open_memory(junk, sizeof junk), nullptr);
    EXPECT_EQ(api.lime_font_open_file("no/such/font.otf"), nullptr);
    EXPECT_EQ(api.lime_audio_decode(junk, sizeof junk), nullptr);
    EXPECT_EQ(api.lime_audio_play(nullptr, 1, 1.0, 0.0), -1);
    Window window(api, 16, 12);
    EXPECT_EQ(window.texture(0, 2, kQuad), nullptr);
    // A texture from data that does not decode is made, transparent.
    lime_texture* empty = api.lime_texture_create_from_image(window.get(), junk, sizeof junk, 2, 2);
    ASSERT_NE(empty, nullptr);
    window.frame(empty, kTwiceAt4And2);
    // The transparent texture drawn over black leaves black.
    EXPECT_EQ(window.pixel(4, 2), kBlack);
    api.lime_texture_destroy(empty);
    char path[1] = {'x'};
    EXPECT_EQ(api.lime_font_find_fallback("serif", path, 1), 0) << "no room for any path and its NUL";
}

// The update callback is a lambda without captures, so it reaches the table and the counters
// through the user pointer.
struct LoopState {
    const lime::system::NativeApi* api;
    int updates = 0;
    int nested = 0;
};

inline void theLoopRunsUntilQuitAndRefusesToNest(const lime::system::NativeApi& api) {
    // Null callbacks are refused with -1.
    EXPECT_EQ(api.lime_app_exec(nullptr, nullptr, 0), -1);
    lime_app_callbacks callbacks{};
    callbacks.update = [](void* user, double) {
        auto& state = *static_cast<LoopState*>(user);
        // The first two updates return at once. The third nests a second exec, which must give -1
        // while the loop runs, and then asks to quit with 7.
        if (++state.updates < 3) return;
        lime_app_callbacks none{};
        state.nested = state.api->lime_app_exec(&none, nullptr, 0);
        state.api->lime_app_quit(7);
    };
    LoopState state{&api};
    // exec returns the code given to quit. Exactly 3 updates means quitting stops the loop before
    // any further update.
    EXPECT_EQ(api.lime_app_exec(&callbacks, &state, 0), 7);
    EXPECT_EQ(state.updates, 3);
    EXPECT_EQ(state.nested, -1);
}

} // namespace contract

inline const std::vector<ContractCase>& nativeContractCases() {
    // Built once, on first use, and returned by reference each time. The order here is the order
    // in which the cases run.
    static const std::vector<ContractCase> cases = {
        {"WindowKeepsWhatItWasMadeWith", contract::windowKeepsWhatItWasMadeWith},
        {"DrawsWhereTheMatrixPutsTheTexture", contract::drawsWhereTheMatrixPutsTheTexture},
        {"ATextureDrawsOnlyOnItsOwnWindow", contract::aTextureDrawsOnlyOnItsOwnWindow},
        {"AnUpdateReportsWhetherThePixelsAreIn", contract::anUpdateReportsWhetherThePixelsAreIn},
        {"ReadsOnlyInsideTheLastFrame", contract::readsOnlyInsideTheLastFrame},
        {"WhatDoesNotDecodeIsRefused", contract::whatDoesNotDecodeIsRefused},
        {"TheLoopRunsUntilQuitAndRefusesToNest", contract::theLoopRunsUntilQuitAndRefusesToNest},
    };
    return cases;
}

// The case's name as a test name.
inline std::string contractCaseName(const ::testing::TestParamInfo<ContractCase>& info) {
    // gtest accepts only letters, digits and underscores in a parameter's name, and every name in
    // the table keeps to that.
    return info.param.name;
}

} // namespace testsupport

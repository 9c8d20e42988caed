// A shown window draws only where a frame differs from the last one and keeps the rest of its
// pixels. Each step of a sequence is presented to a shown window and to a hidden one, which draws
// every frame whole; what the shown window holds must equal the whole frame, pixel for pixel.
// (Colours only: a window's own pixels keep no alpha of their own.)
#include "NativeWindows.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using nativetest::TexturePtr;
using nativetest::WindowPtr;

// The window is kept small: 96 × 64 gives 6144 pixels compared after each step.
constexpr int kWidth = 96, kHeight = 64;

// The pixels are opaque, with red rising along x, green rising down y, and blue fixed at 0x60.
// Every column and row differs, so a patch copied to the wrong place shows up. For example, x = 48
// gives 48 * 255 / 96 = 127, which is red 0x7F.
std::vector<uint32_t> gradient(int width, int height) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(0xFF000000u | static_cast<uint32_t>(x * 255 / width) << 16 |
                             static_cast<uint32_t>(y * 255 / height) << 8 | 0x60);
    return pixels;
}

// A 6 x 6 square with a transparent margin and see-through texels inside.
std::vector<uint32_t> square(uint32_t colour) {
    // All 36 texels start at 0, which makes them fully transparent, so the one-texel border stays
    // clear.
    std::vector<uint32_t> pixels(36, 0);
    // The inner 4 × 4 block is filled with the colour. Texels where (x + y) % 3 == 0 get alpha
    // 0x80 instead: (1,2), (2,1), (2,4), (3,3) and (4,2).
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x)
            pixels[static_cast<size_t>(y * 6 + x)] = (x + y) % 3 ? colour : (colour & 0xFFFFFF) | 0x80000000u;
    return pixels;
}

// The result is a 2 × 3 matrix for a rotation by degrees followed by a move to (x, y), laid out as
// cos, sin, −sin, cos, x, y. With no angle, it is just a translation.
std::array<double, 6> at(double x, double y, double degrees = 0) {
    const double r = degrees * std::numbers::pi / 180, c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, x, y};
}

// One window and its textures: the picture, two squares, a texture updated in place and two
// single texels, one of them half transparent.
struct Target {
    const lime::system::NativeApi& api;
    WindowPtr window;
    TexturePtr picture, red, blue, changing, texel, glass;

    // The hidden window draws every frame whole and serves as the reference. The shown window is
    // the one tested. hardware selects the renderer for both.
    Target(const lime::system::NativeApi& api, bool hidden, bool hardware) : api(api) {
        lime_window_config config =
            nativetest::hiddenWindow(hidden ? "whole frames" : "changed places", kWidth, kHeight);
        config.hidden = hidden ? 1 : 0;
        config.hardware = hardware ? 1 : 0;
        window.reset(api.lime_window_create(&config));
        // If the window cannot be created, its textures stay empty and the test's ASSERT on window
        // stops the run.
        if (!window) return;
        const std::vector<uint32_t> back = gradient(kWidth, kHeight), r = square(0xFFE02020),
                                    b = square(0xFF2040E0);
        picture.reset(api.lime_texture_create(window.get(), kWidth, kHeight, back.data()));
        red.reset(api.lime_texture_create(window.get(), 6, 6, r.data()));
        blue.reset(api.lime_texture_create(window.get(), 6, 6, b.data()));
        changing.reset(api.lime_texture_create(window.get(), 6, 6, r.data()));
        // cream is opaque. tinted has alpha 0x80, so it blends with whatever lies beneath it.
        const uint32_t cream = 0xFFF0E0C0, tinted = 0x8040A0F0;
        texel.reset(api.lime_texture_create(window.get(), 1, 1, &cream));
        glass.reset(api.lime_texture_create(window.get(), 1, 1, &tinted));
    }
    // 'C' and any other letter not listed fall through to the changing texture.
    lime_texture* texture(char name) const {
        switch (name) {
        case 'P': return picture.get();
        case 'R': return red.get();
        case 'B': return blue.get();
        case 'T': return texel.get();
        case 'G': return glass.get();
        default: return changing.get();
        }
    }
    // The readback is expected to report 1. The buffer is row-major, kWidth pixels per row.
    std::vector<uint32_t> pixels() const {
        std::vector<uint32_t> out(kWidth * kHeight);
        EXPECT_EQ(api.lime_render_read_pixels(window.get(), 0, 0, kWidth, kHeight, out.data()), 1);
        return out;
    }
};

struct Draw {
    char texture; // P picture, R red, B blue, C the changing one, T and G single texels
    std::array<double, 6> matrix;
    double alpha = 1.0;
};

struct Step {
    const char* what;
    std::vector<Draw> draws;
    // The default clear colour matches the one spelled out in the steps that also need a clip.
    uint32_t clear = 0xFF102030;
    std::array<int, 4> clip{0, 0, 0, 0}; // none when empty
    bool recolour = false;               // the changing texture gets new pixels first
};

// The parameter is true for the OpenGL renderer and false for the software one, as the
// instantiation names show.
class ChangedPlacesTest : public ::testing::TestWithParam<bool> {};

TEST_P(ChangedPlacesTest, TheWindowHoldsEveryFrameWhole) {
    const auto& api = testsupport::loadRealNative();
    Target shown(api, false, GetParam()), whole(api, true, GetParam());
    ASSERT_NE(shown.window, nullptr);
    ASSERT_NE(whole.window, nullptr);
    // This check runs after both windows exist. A hardware request that did not yield an OpenGL
    // context is skipped rather than failed.
    if (GetParam() && std::string(api.lime_window_get_context_type(shown.window.get())) != "opengl")
        GTEST_SKIP() << "no OpenGL here";
    const std::array<double, 6> origin = at(0, 0);
    // Each step changes one thing from the step before it: a move, a removal, an addition, partial
    // alpha, texels updated in place, rotation, draw order, a clip, the clear colour, many draws,
    // scaling, sub-pixel positions, or a stretched texel turned on its side. The order matters,
    // because the shown window draws only what differs from its previous frame.
    const std::vector<Step> steps = {
        {"first frame", {{'P', origin}, {'R', at(5, 5)}}},
        {"a square jumps", {{'P', origin}, {'R', at(60, 40)}}},
        {"a square goes", {{'P', origin}}},
        {"two come, one half seen", {{'P', origin}, {'R', at(10, 10), 0.5}, {'C', at(40, 5)}}},
        {"the first of two goes", {{'P', origin}, {'C', at(40, 5)}}},
        {"pixels change in place", {{'P', origin}, {'C', at(40, 5)}}, 0xFF102030, {0, 0, 0, 0}, true},
        {"turned squares", {{'P', origin}, {'R', at(20, 20, 30)}, {'B', at(70, 10, 75)}}},
        {"they turn on", {{'P', origin}, {'R', at(21, 19, 31)}, {'B', at(69, 11, 76)}}},
        {"their order swaps", {{'P', origin}, {'B', at(69, 11, 76)}, {'R', at(21, 19, 31)}}},
        {"the picture goes", {{'R', at(3, 3)}, {'B', at(80, 50)}}},
        {"the picture comes back under", {{'P', origin}, {'R', at(3, 3)}, {'B', at(80, 50)}}},
        {"a square over the edge", {{'P', origin}, {'R', at(93, 61)}, {'B', at(-3, -2)}}},
        {"a clip", {{'P', origin}, {'R', at(30, 30)}}, 0xFF102030, {8, 8, 60, 40}},
        {"inside the same clip", {{'P', origin}, {'R', at(34, 31)}}, 0xFF102030, {8, 8, 60, 40}},
        {"a new clear colour", {{'R', at(34, 31)}}, 0xFF406080},
        {"many squares",
         [] {
             // The squares spread across the window with wrapped positions and growing angles. For
             // example, i = 13 gives position (1, 5) at 117°.
             std::vector<Draw> many{{'P', at(0, 0)}};
             for (int i = 0; i < 40; ++i)
                 many.push_back({i % 2 ? 'R' : 'B', at(i * 7 % 90, i * 5 % 60, i * 9)});
             return many;
         }()},
        {"back to two", {{'P', origin}, {'R', at(12, 12)}, {'B', at(50, 30)}}},
        {"a scaled picture", {{'P', {0.5, 0, 0, 0.5, 10, 10}}, {'R', at(12, 12)}}},
        {"unscaled again", {{'P', origin}, {'R', at(13, 12)}}},
        {"stretched texels",
         {{'P', origin}, {'T', {40, 0, 0, 20, 10, 8}}, {'R', at(20, 12)}, {'G', {-30, 0, 0, 10, 90, 40}}}},
        {"they move by parts of a pixel",
         {{'P', origin},
          {'T', {40, 0, 0, 20, 13.5, 9.25}, 0.5},
          {'R', at(20, 12)},
          {'G', {-30, 0, 0, 10, 88.75, 41}}}},
        {"one turns", {{'P', origin}, {'T', {0, 20, -40, 0, 60, 4}}, {'R', at(20, 12)}}},
    };
    for (const Step& step : steps) {
        // Both targets receive the same calls for each step, so any difference in their pixels
        // comes only from the shown window drawing only changed places.
        for (Target* t : {&shown, &whole}) {
            if (step.recolour) {
                // The new green pixels go into each target's own changing texture before drawing,
                // so the change happens without any draw moving.
                const std::vector<uint32_t> green = square(0xFF20C040);
                api.lime_texture_update(t->changing.get(), green.data());
            }
            api.lime_render_begin(t->window.get(), step.clear);
            // A clip is set only when its third value is positive. It is applied after begin and
            // before the draws of that step.
            if (step.clip[2] > 0)
                api.lime_render_clip(t->window.get(), step.clip[0], step.clip[1], step.clip[2], step.clip[3]);
            for (const Draw& d : step.draws)
                api.lime_render_draw(t->window.get(), t->texture(d.texture), d.matrix.data(), d.alpha, 0);
            api.lime_render_present(t->window.get());
        }
        // Both windows are read only after both have presented the step.
        const std::vector<uint32_t> got = shown.pixels(), want = whole.pixels();
        int wrong = 0, firstX = -1, firstY = -1;
        // The XOR is masked with 0xFFFFFF, so alpha is ignored and only colour counts. wrong++ ==
        // 0 holds just once, so the position recorded is that of the first mismatch. For example,
        // i = 200 gives x = 200 % 96 = 8 and y = 2.
        for (int i = 0; i < kWidth * kHeight; ++i)
            if ((got[static_cast<size_t>(i)] ^ want[static_cast<size_t>(i)]) & 0xFFFFFF && wrong++ == 0)
                firstX = i % kWidth, firstY = i / kWidth;
        // The pixel values are printed in hex, and only when something differed.
        EXPECT_EQ(wrong, 0) << step.what << ": first at " << firstX << "," << firstY << std::hex << " got "
                            << (wrong ? got[static_cast<size_t>(firstY * kWidth + firstX)] : 0) << " want "
                            << (wrong ? want[static_cast<size_t>(firstY * kWidth + firstX)] : 0);
    }
}

// testing::Bool() runs the suite with false and then true, and the lambda turns each value into
// the case name.
INSTANTIATE_TEST_SUITE_P(Renderers, ChangedPlacesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OpenGL" : "Software";
                         });

} // namespace

// Drawing through the real module on hidden windows, software and OpenGL (where the driver gives
// it): transforms, alpha, clears, and reading back the last presented frame.
#include "NativeWindows.hpp"
#include "SdlProbe.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using nativetest::TexturePtr;
using nativetest::WindowPtr;

// kBackground is hiddenWindow's background 0x102030 as it reads back, with full alpha in the top
// byte.
constexpr int kWidth = 64, kHeight = 48;
constexpr uint32_t kBackground = 0xFF102030;

// A 4x4 texture whose every pixel has its own opaque colour.
std::vector<uint32_t> pattern() {
    // Texel i (row i / 4, column i % 4) gets red i·16 + 8, green 255 − i·16 and blue 0x40, so all
    // sixteen texels differ. For example, i = 5 gives 0xFF58AF40.
    std::vector<uint32_t> pixels(16);
    for (uint32_t i = 0; i < 16; ++i)
        pixels[i] = 0xFF000000 | (i * 16 + 8) << 16 | (255 - i * 16) << 8 | 0x40;
    return pixels;
}

// Runs every test twice: false for the software renderer, true for OpenGL. Members initialise in
// declaration order, so the window and texels exist before the texture. The texture is also
// destroyed first, before the window closes.
class RenderTest : public ::testing::TestWithParam<bool> {
protected:
    const lime::system::NativeApi& api = testsupport::loadRealNative();
    lime_window_config config = [] {
        lime_window_config c = nativetest::hiddenWindow("render test", kWidth, kHeight);
        c.hardware = GetParam() ? 1 : 0;
        return c;
    }();
    WindowPtr window{api.lime_window_create(&config)};
    std::vector<uint32_t> texels = pattern();
    // A failed window leaves the texture null instead of calling create with null, and SetUp then
    // stops at its first assertion.
    TexturePtr texture{window ? api.lime_texture_create(window.get(), 4, 4, texels.data()) : nullptr};

    void SetUp() override {
        ASSERT_NE(window, nullptr);
        ASSERT_NE(texture, nullptr);
        const std::string type = api.lime_window_get_context_type(window.get());
        // A driver without OpenGL hands back another context type, and that run is skipped rather
        // than failed.
        if (GetParam() && type != "opengl") GTEST_SKIP() << "no OpenGL here";
        ASSERT_EQ(type, GetParam() ? "opengl" : "software");
    }

    std::vector<uint32_t> frame() {
        std::vector<uint32_t> pixels(kWidth * kHeight);
        // Reads the whole window row-major through the module; at() indexes the result as y ·
        // kWidth + x.
        EXPECT_EQ(api.lime_render_read_pixels(window.get(), 0, 0, kWidth, kHeight, pixels.data()), 1);
        return pixels;
    }
    // Makes one full frame: a clear, a single draw of the pattern texture with matrix m, then
    // present, so frame() sees it.
    void drawOne(const std::array<double, 6>& m, double alpha = 1.0, uint32_t clear = kBackground) {
        api.lime_render_begin(window.get(), clear);
        api.lime_render_draw(window.get(), texture.get(), m.data(), alpha, 0);
        api.lime_render_present(window.get());
    }
    static uint32_t at(const std::vector<uint32_t>& f, int x, int y) {
        return f[static_cast<size_t>(y * kWidth + x)];
    }
    uint32_t texel(int u, int v) const { return texels[static_cast<size_t>(v * 4 + u)]; }
};

void expectNear(uint32_t actual, uint32_t expected, int tolerance, const std::string& where) {
    for (int shift : {0, 8, 16, 24}) {
        const int a = static_cast<int>(actual >> shift & 0xFF),
                  e = static_cast<int>(expected >> shift & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance)
            << where << std::hex << ": 0x" << actual << " vs 0x" << expected;
    }
}

TEST_P(RenderTest, WindowShowsItsBackgroundBeforeTheFirstFrame) {
    int width = 0, height = 0;
    api.lime_window_get_size(window.get(), &width, &height);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_DOUBLE_EQ(api.lime_window_get_scale(window.get()), 1.0);
    for (uint32_t pixel : frame()) ASSERT_EQ(pixel, kBackground);
}

// Texture pixel (u, v) lands on the window pixel that its centre maps to. Skewed draws go through
// SDL's triangle filler, which may pick a neighbouring texel on the software renderer.
TEST_P(RenderTest, TransformsPlaceEveryTexel) {
    // A matrix {a, b, c, d, e, f} maps a texture point (u, v) to (a·u + c·v + e, b·u + d·v + f),
    // taken at texel centres. For rotation by 90 degrees, texel (u, v) goes to x = 30 − (v + 0.5),
    // y = 10 + (u + 0.5), which is pixel (29 − v, 10 + u).
    const struct {
        const char* name;
        std::array<double, 6> matrix;
        int (*x)(int u, int v);
        int (*y)(int u, int v);
        bool approximate;
    } cases[] = {
        {"translation",
         {1, 0, 0, 1, 10, 5},
         [](int u, int) { return 10 + u; },
         [](int, int v) { return 5 + v; },
         false},
        {"rotation by 90 degrees",
         {0, 1, -1, 0, 30, 10},
         [](int, int v) { return 29 - v; },
         [](int u, int) { return 10 + u; },
         false},
        {"rotation by 180 degrees",
         {-1, 0, 0, -1, 40, 30},
         [](int u, int) { return 39 - u; },
         [](int, int v) { return 29 - v; },
         false},
        {"rotation by 270 degrees",
         {0, -1, 1, 0, 20, 40},
         [](int, int v) { return 20 + v; },
         [](int u, int) { return 39 - u; },
         false},
        {"scale by 3",
         {3, 0, 0, 3, 2, 2},
         [](int u, int) { return 3 + 3 * u; },
         [](int, int v) { return 3 + 3 * v; },
         false},
        {"mirrored left to right",
         {-2, 0, 0, 1, 30, 3},
         [](int u, int) { return 28 - 2 * u; },
         [](int, int v) { return 3 + v; },
         false},
        {"mirrored top to bottom",
         {1, 0, 0, -1, 5, 40},
         [](int u, int) { return 5 + u; },
         [](int, int v) { return 39 - v; },
         false},
        {"mirrored and rotated",
         {0, 1, 1, 0, 50, 20},
         [](int, int v) { return 50 + v; },
         [](int u, int) { return 20 + u; },
         false},
        {"skew",
         {2, 0, 2, 2, 8, 8},
         [](int u, int v) { return 9 + 2 * u + 2 * v; },
         [](int, int v) { return 9 + 2 * v; },
         true},
    };
    for (const auto& c : cases) {
        drawOne(c.matrix);
        const std::vector<uint32_t> f = frame();
        for (int v = 0; v < 4; ++v)
            for (int u = 0; u < 4; ++u) {
                const uint32_t seen = at(f, c.x(u, v), c.y(u, v));
                // Accepts the texel itself or its left, upper or upper-left neighbour. Only the
                // skew case, marked approximate, uses this looser test.
                const bool near = seen == texel(u, v) || (u > 0 && seen == texel(u - 1, v)) ||
                                  (v > 0 && seen == texel(u, v - 1)) ||
                                  (u > 0 && v > 0 && seen == texel(u - 1, v - 1));
                EXPECT_TRUE(c.approximate ? near : seen == texel(u, v))
                    << c.name << " texel " << u << "," << v;
            }
        // The two far corners must stay background in each case.
        EXPECT_EQ(at(f, 0, 0), kBackground) << c.name;
        EXPECT_EQ(at(f, kWidth - 1, kHeight - 1), kBackground) << c.name;
    }
}

// SDL's software renderer places arbitrary rotations to within a pixel: each inner texel's centre
// must show that texel or a neighbour of it.
TEST_P(RenderTest, ArbitraryRotationTurnsAboutTheOrigin) {
    // Rotates by 45 degrees and scales by 3. Texel (1, 1)'s centre (1.5, 1.5) lands at x = 32, y =
    // 4 + 9r ≈ 10.4. The square's corners fall near (32, 4), (40.5, 12.5), (23.5, 12.5) and (32,
    // 21).
    const double r = std::sqrt(0.5);
    const std::array<double, 6> m = {3 * r, 3 * r, -3 * r, 3 * r, 32, 4}; // 45 degrees, scaled by 3
    drawOne(m);
    const std::vector<uint32_t> f = frame();
    // Only inner texels are checked, so u + du and v + dv stay within 0 to 3 for texel().
    for (int v = 1; v < 3; ++v)
        for (int u = 1; u < 3; ++u) {
            const double cu = u + 0.5, cv = v + 0.5;
            const uint32_t seen = at(f, static_cast<int>(m[0] * cu + m[2] * cv + m[4]),
                                     static_cast<int>(m[1] * cu + m[3] * cv + m[5]));
            bool near = false;
            for (int dv = -1; dv <= 1; ++dv)
                for (int du = -1; du <= 1; ++du) near = near || seen == texel(u + du, v + dv);
            EXPECT_TRUE(near) << "texel " << u << "," << v;
        }
    EXPECT_EQ(at(f, 40, 4), kBackground);  // right of the turned square
    EXPECT_EQ(at(f, 24, 4), kBackground);  // left of it
    EXPECT_EQ(at(f, 32, 22), kBackground); // below it
}

TEST_P(RenderTest, AlphaBlendsOverWhatIsBelow) {
    const std::vector<uint32_t> white(16, 0xFFFFFFFF), halfRed(16, 0x80FF0000);
    TexturePtr opaque{api.lime_texture_create(window.get(), 4, 4, white.data())};
    TexturePtr translucent{api.lime_texture_create(window.get(), 4, 4, halfRed.data())};
    const double at0[6] = {1, 0, 0, 1, 0, 0}, at8[6] = {1, 0, 0, 1, 8, 0}, at16[6] = {1, 0, 0, 1, 16, 0};
    // The three 4×4 draws sit at x 0, 8 and 16 on black and never overlap. White at draw alpha 0.5
    // and red with texture alpha 0x80 each give about 0x80 per colour, and tolerance 2 absorbs 127
    // against 128.
    api.lime_render_begin(window.get(), 0xFF000000);
    api.lime_render_draw(window.get(), opaque.get(), at0, 0.5, 0);
    api.lime_render_draw(window.get(), translucent.get(), at8, 1.0, 0);
    api.lime_render_draw(window.get(), opaque.get(), at16, 0.0, 0);
    api.lime_render_present(window.get());
    const std::vector<uint32_t> f = frame();
    expectNear(at(f, 1, 1), 0xFF808080, 2, "white at alpha 0.5 over black");
    expectNear(at(f, 9, 1), 0xFF800000, 2, "red at texture alpha 0.5 over black");
    EXPECT_EQ(at(f, 17, 1), 0xFF000000u) << "alpha 0 draws nothing";
}

// One texel stretched upright fills its rectangle exactly, mirrored or not, and blends with its
// own alpha times the draw's; turned, it is drawn as a texture still.
TEST_P(RenderTest, AStretchedTexelFillsItsRectangle) {
    // For the half-drawn case, 0xE0A040 at alpha 0.5 over 0x102030 gives (0xE0 + 0x10) / 2 = 0x78,
    // (0xA0 + 0x20) / 2 = 0x60 and (0x40 + 0x30) / 2 = 0x38, hence 0xFF786038.
    const uint32_t solid = 0xFFE0A040, half = 0x80FFFFFF;
    TexturePtr one{api.lime_texture_create(window.get(), 1, 1, &solid)};
    TexturePtr seeThrough{api.lime_texture_create(window.get(), 1, 1, &half)};
    // For the quarter turn, {0, 10, −20, 0, 30, 2} sends the unit texel to x = 30 − 20v, y = 2 +
    // 10u, the rectangle spanning x 10 to 30 and y 2 to 12.
    const struct {
        const char* what;
        lime_texture* texture;
        std::array<double, 6> m;
        double alpha;
        int x0, y0, x1, y1; // the rectangle filled, right and bottom exclusive
        uint32_t inside;
    } cases[] = {
        {"stretched", one.get(), {20, 0, 0, 10, 4, 6}, 1.0, 4, 6, 24, 16, solid},
        {"mirrored both ways", one.get(), {-20, 0, 0, -10, 40, 30}, 1.0, 20, 20, 40, 30, solid},
        {"half drawn", one.get(), {8, 0, 0, 8, 10, 10}, 0.5, 10, 10, 18, 18, 0xFF786038},
        {"a half-transparent texel", seeThrough.get(), {8, 0, 0, 8, 10, 10}, 1.0, 10, 10, 18, 18, 0xFF878F97},
        {"turned a quarter", one.get(), {0, 10, -20, 0, 30, 2}, 1.0, 10, 2, 30, 12, solid},
    };
    for (const auto& c : cases) {
        api.lime_render_begin(window.get(), kBackground);
        api.lime_render_draw(window.get(), c.texture, c.m.data(), c.alpha, 0);
        api.lime_render_present(window.get());
        const std::vector<uint32_t> f = frame();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool in = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                expectNear(at(f, x, y), in ? c.inside : kBackground, 2,
                           std::string(c.what) + " at " + std::to_string(x) + "," + std::to_string(y));
                // Ends the test at the first wrong pixel, so a broken case gives one message
                // rather than thousands.
                if (::testing::Test::HasFailure()) return;
            }
    }
}

TEST_P(RenderTest, ClearingWithAlphaZeroIsTransparent) {
    // Clearing with 0x00000000 must leave alpha 0, and the opaque texel drawn at (4, 4) over it
    // must come back exactly.
    drawOne({1, 0, 0, 1, 4, 4}, 1.0, 0x00000000);
    const std::vector<uint32_t> f = frame();
    EXPECT_EQ(at(f, 0, 0) >> 24, 0u);
    EXPECT_EQ(at(f, 4, 4), texel(0, 0));
}

TEST_P(RenderTest, ReadingGivesTheLastPresentedFrame) {
    drawOne({1, 0, 0, 1, 0, 0}, 1.0, 0xFF0000FF);
    // Begin and draw alone change nothing that a read sees. (0, 0) still shows the first frame's
    // texel and (20, 20) its blue clear until present.
    api.lime_render_begin(window.get(), 0xFF00FF00); // the next frame, not yet shown
    const double m[6] = {1, 0, 0, 1, 20, 20};
    api.lime_render_draw(window.get(), texture.get(), m, 1.0, 0);
    std::vector<uint32_t> f = frame();
    EXPECT_EQ(at(f, 0, 0), texel(0, 0));
    EXPECT_EQ(at(f, 30, 30), 0xFF0000FFu);
    EXPECT_EQ(at(f, 20, 20), 0xFF0000FFu);
    api.lime_render_present(window.get());
    f = frame();
    EXPECT_EQ(at(f, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(at(f, 20, 20), texel(0, 0));

    uint32_t one = 0;
    EXPECT_EQ(api.lime_render_read_pixels(window.get(), kWidth - 1, kHeight - 1, 1, 1, &one), 1);
    EXPECT_EQ(one, 0xFF00FF00u);
    // Each rectangle here is empty or reaches outside the window: negative x, a width of kWidth +
    // 1, x at kWidth, and 0 × 0. Each read must return 0.
    for (const auto& r :
         {std::array<int, 4>{-1, 0, 1, 1}, {0, 0, kWidth + 1, 1}, {kWidth, 0, 1, 1}, {0, 0, 0, 0}})
        EXPECT_EQ(api.lime_render_read_pixels(window.get(), r[0], r[1], r[2], r[3], &one), 0);
}

TEST_P(RenderTest, UpdatedTexturesDrawTheirNewPixels) {
    const std::vector<uint32_t> yellow(16, 0xFFFFFF00);
    api.lime_texture_update(texture.get(), yellow.data());
    drawOne({1, 0, 0, 1, 2, 2});
    EXPECT_EQ(at(frame(), 3, 3), 0xFFFFFF00u);
}

TEST_P(RenderTest, SmoothingFiltersMagnifiedTexels) {
    const std::vector<uint32_t> stripes = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF};
    TexturePtr striped{api.lime_texture_create(window.get(), 4, 1, stripes.data())};
    const double m[6] = {8, 0, 0, 8, 0, 0};
    for (int smoothing : {0, 1}) {
        api.lime_render_begin(window.get(), kBackground);
        api.lime_render_draw(window.get(), striped.get(), m, 1.0, smoothing);
        api.lime_render_present(window.get());
        // The stripes scaled by 8 put white texel 1 on x 8 to 15. Unsmoothed, x = 8 is pure white;
        // smoothed, black from texel 0 pulls its blue byte below 0xF0.
        const uint32_t edge = at(frame(), 8, 4); // first pixel of the white texel
        if (smoothing)
            EXPECT_LT(edge & 0xFF, 0xF0u) << "filtered toward black";
        else
            EXPECT_EQ(edge, 0xFFFFFFFFu);
    }
}

TEST_P(RenderTest, ResizedWindowDrawsAtItsNewSize) {
    // Resizes through SDL directly, finding the window by its title. The module must then report
    // and draw at 100 × 80.
    nativetest::SdlProbe sdl;
    const Uint32 id = sdl.windowId("render test");
    ASSERT_NE(id, 0u);
    sdl.setWindowSize(id, 100, 80);
    int width = 0, height = 0;
    api.lime_window_get_size(window.get(), &width, &height);
    ASSERT_EQ(width, 100);
    const double m[6] = {1, 0, 0, 1, 96, 76};
    api.lime_render_begin(window.get(), 0xFF00FF00);
    api.lime_render_draw(window.get(), texture.get(), m, 1.0, 0);
    api.lime_render_present(window.get());
    uint32_t corner[4] = {};
    // The pattern drawn at (96, 76) covers x 96 to 99 and y 76 to 79. The 2 × 2 read at (98, 78)
    // is row-major, so corner[0] is texel (2, 2) and corner[3] is texel (3, 3).
    ASSERT_EQ(api.lime_render_read_pixels(window.get(), 98, 78, 2, 2, corner), 1);
    EXPECT_EQ(corner[3], texel(3, 3));
    EXPECT_EQ(corner[0], texel(2, 2));
}

// What lies under a picture that covers the frame is skipped, which must not show: an opaque
// cover hides it, a faded or translucent one still blends over it, one short of an edge leaves
// the edge.
TEST_P(RenderTest, PicturesOverAFullCoverBlendAsDrawn) {
    const std::vector<uint32_t> red(kWidth * kHeight, 0xFFFF0000), clearBlue(kWidth * kHeight, 0x800000FF);
    TexturePtr opaque{api.lime_texture_create(window.get(), kWidth, kHeight, red.data())};
    TexturePtr translucent{api.lime_texture_create(window.get(), kWidth, kHeight, clearBlue.data())};
    const double whole[6] = {1, 0, 0, 1, 0, 0}, short1[6] = {1, 0, 0, 1, 1, 0};
    // Green fills the frame first each time. Opaque red then hides it, and red at 0.5 gives about
    // 0x80 red and green. Blue with texture alpha 0x80 gives about 0x7F blue and 0x80 green. Red
    // moved right by 1 leaves column 0 green.
    struct Case {
        lime_texture* cover;
        const double* m;
        double alpha;
        uint32_t atEdge, inside;
    } cases[] = {
        {opaque.get(), whole, 1.0, 0xFFFF0000, 0xFFFF0000},
        {opaque.get(), whole, 0.5, 0xFF808000, 0xFF808000},
        {translucent.get(), whole, 1.0, 0xFF00807F, 0xFF00807F},
        {opaque.get(), short1, 1.0, 0xFF00FF00, 0xFFFF0000},
    };
    const std::vector<uint32_t> green(kWidth * kHeight, 0xFF00FF00);
    TexturePtr under{api.lime_texture_create(window.get(), kWidth, kHeight, green.data())};
    for (const Case& c : cases) {
        api.lime_render_begin(window.get(), kBackground);
        api.lime_render_draw(window.get(), under.get(), whole, 1.0, 0);
        api.lime_render_draw(window.get(), c.cover, c.m, c.alpha, 0);
        api.lime_render_present(window.get());
        const std::vector<uint32_t> f = frame();
        expectNear(at(f, 0, 10), c.atEdge, 2, "edge");
        expectNear(at(f, 30, 30), c.inside, 2, "inside");
    }
}

// A moved picture skips its transparent margins: what shows lands where the whole copy puts it,
// translucent texels at the margin's edge included; a wholly transparent picture shows nothing.
TEST_P(RenderTest, TransparentMarginsAreNotDrawnButWhatShowsIs) {
    // Only texel (4, 3), opaque white, and texel (7, 5), red at alpha 0x80, show. Drawn at (20,
    // 10) they land at (24, 13) and (27, 15), and the red over the 0x102030 background gives about
    // 0x88, 0x10, 0x18.
    std::vector<uint32_t> framed(10 * 8, 0);
    framed[3 * 10 + 4] = 0xFFFFFFFF;
    framed[5 * 10 + 7] = 0x80FF0000;
    const std::vector<uint32_t> clear(16, 0);
    TexturePtr margins{api.lime_texture_create(window.get(), 10, 8, framed.data())};
    TexturePtr none{api.lime_texture_create(window.get(), 4, 4, clear.data())};
    const double at20[6] = {1, 0, 0, 1, 20, 10};
    api.lime_render_begin(window.get(), kBackground);
    api.lime_render_draw(window.get(), margins.get(), at20, 1.0, 0);
    api.lime_render_draw(window.get(), none.get(), at20, 1.0, 0);
    api.lime_render_present(window.get());
    const std::vector<uint32_t> f = frame();
    EXPECT_EQ(at(f, 24, 13), 0xFFFFFFFFu);
    expectNear(at(f, 27, 15), 0xFF881018, 2, "translucent edge texel");
    // The white texel's neighbours, the texture's corners (20, 10) and (29, 17), and the pixel
    // left of the red one must all stay background.
    for (const auto& [x, y] : {std::pair{23, 13}, {25, 13}, {24, 12}, {20, 10}, {26, 15}, {29, 17}})
        EXPECT_EQ(at(f, x, y), kBackground) << x << "," << y;
}

// The clip holds for the frame, also across a read-back (which changes SDL's target), and the
// next begin drops it.
TEST_P(RenderTest, ClipKeepsTheFramesDrawsInsideTheRectangle) {
    const std::array<double, 6> cover{16, 0, 0, 12, 0, 0}; // each texel 16 × 12: the whole window
    api.lime_render_begin(window.get(), kBackground);
    // The clip is x, y, width, height: 10, 5, 20, 30 admits x 10 to 29 and y 5 to 34.
    api.lime_render_clip(window.get(), 10, 5, 20, 30);
    uint32_t ignored[1];
    // A read-back between clip and draw must not drop the clip.
    api.lime_render_read_pixels(window.get(), 0, 0, 1, 1, ignored);
    api.lime_render_draw(window.get(), texture.get(), cover.data(), 1.0, 0);
    api.lime_render_present(window.get());
    const std::vector<uint32_t> clipped = frame();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 5 && y < 35;
            // Inside the clip each pixel shows texel (x / 16, y / 12) of the stretched pattern;
            // outside it shows only the clear colour.
            ASSERT_EQ(at(clipped, x, y), inside ? texel(x / 16, y / 12) : kBackground) << x << "," << y;
        }
    // A new frame without a clip covers the whole window again.
    drawOne(cover);
    EXPECT_EQ(at(frame(), 0, 0), texel(0, 0));
    EXPECT_EQ(at(frame(), kWidth - 1, kHeight - 1), texel(3, 3));
}

// What lies outside the clip is filled again with the clear colour over what was drawn there:
// written as it is, its alpha too, not blended.
TEST_P(RenderTest, OutsideTheClipIsTheClearColourAlphaIncluded) {
    const std::array<double, 6> cover{16, 0, 0, 12, 0, 0};
    // A fully transparent clear and one at alpha 0x80 must each come back bit for bit outside the
    // clip, alpha byte included.
    for (const uint32_t clear : {0x00000000u, 0x80C06020u}) {
        api.lime_render_begin(window.get(), clear);
        api.lime_render_clip(window.get(), 10, 5, 20, 30);
        api.lime_render_draw(window.get(), texture.get(), cover.data(), 1.0, 0);
        api.lime_render_present(window.get());
        const std::vector<uint32_t> f = frame();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= 10 && x < 30 && y >= 5 && y < 35;
                ASSERT_EQ(at(f, x, y), inside ? texel(x / 16, y / 12) : clear)
                    << std::hex << clear << std::dec << " at " << x << "," << y;
            }
    }
}

// Names the two runs Software and OpenGL in the test output.
INSTANTIATE_TEST_SUITE_P(Renderers, RenderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OpenGL" : "Software";
                         });

TEST(RenderLifetime, TexturesOutlivingTheirWindowAreInert) {
    const auto& api = testsupport::loadRealNative();
    lime_window_config config = nativetest::hiddenWindow("lifetime", 16, 16);
    WindowPtr window{api.lime_window_create(&config)};
    ASSERT_NE(window, nullptr);
    const std::vector<uint32_t> pixels(4, 0xFFFFFFFF);
    TexturePtr orphan{api.lime_texture_create(window.get(), 2, 2, pixels.data())};
    ASSERT_NE(orphan, nullptr);
    // Zero width, negative height and a null window must each refuse to make a texture.
    EXPECT_EQ(api.lime_texture_create(window.get(), 0, 2, pixels.data()), nullptr);
    EXPECT_EQ(api.lime_texture_create(window.get(), 2, -1, pixels.data()), nullptr);
    EXPECT_EQ(api.lime_texture_create(nullptr, 2, 2, pixels.data()), nullptr);
    // Closing the window first leaves orphan without its window; updating it and then destroying
    // it through reset() must not crash.
    window.reset();
    api.lime_texture_update(orphan.get(), pixels.data());
    orphan.reset();

    WindowPtr other{api.lime_window_create(&config)};
    ASSERT_NE(other, nullptr);
    // Null pixels still make a texture. Drawn over a blue clear, it must leave the blue showing,
    // so its pixels are transparent.
    TexturePtr blank{api.lime_texture_create(other.get(), 2, 2, nullptr)};
    const double m[6] = {1, 0, 0, 1, 0, 0};
    api.lime_render_begin(other.get(), 0xFF0000FF);
    api.lime_render_draw(other.get(), blank.get(), m, 1.0, 0);
    api.lime_render_present(other.get());
    uint32_t pixel = 0;
    ASSERT_EQ(api.lime_render_read_pixels(other.get(), 0, 0, 1, 1, &pixel), 1);
    EXPECT_EQ(pixel, 0xFF0000FFu) << "a texture made without pixels is transparent";
}

TEST(RenderLifetime, WindowWithoutBackgroundStartsTransparent) {
    const auto& api = testsupport::loadRealNative();
    lime_window_config config = nativetest::hiddenWindow("no background", 8, 8);
    config.has_background = 0;
    WindowPtr window{api.lime_window_create(&config)};
    ASSERT_NE(window, nullptr);
    // Preset to opaque white so that a read writing nothing could not pass. Without a background,
    // the window reads back with alpha 0 before any frame.
    uint32_t pixel = 0xFFFFFFFF;
    ASSERT_EQ(api.lime_render_read_pixels(window.get(), 3, 3, 1, 1, &pixel), 1);
    EXPECT_EQ(pixel >> 24, 0u);
}

} // namespace

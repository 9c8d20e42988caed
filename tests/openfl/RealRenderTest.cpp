// The stage drawn by the real native module (headless, software renderer) against a small
// golden picture: position, 90° rotation, alpha over the clear colour, the letterbox offset.
#include "openfl/display/Bitmap.hpp"
#include "openfl/display/Stage.hpp"
#include "support/MediaWindow.hpp"
#include "support/RealNative.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace openfl::display;

namespace {

constexpr int kW = 16, kH = 8;

// One character per pixel; '?' is not compared (an edge a renderer may place either way).
const std::map<char, uint32_t> kPalette = {
    {'.', 0xFF000000}, {'R', 0xFFFF0000}, {'G', 0xFF00FF00}, {'w', 0xFF808080}, {'b', 0xFF0000FF}};

const char* const kGolden[kH] = {
    "................", ".RRRR.....GG....", ".RRRR.....GG....", ".RRRR.....GG....",
    ".RRRR.ww..GG....", "......ww........", "...............b", "...............b",
};

bool near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(d) > 2) return false;
    }
    return true;
}

std::shared_ptr<Bitmap> bitmap(int w, int h, uint32_t colour, double x, double y) {
    auto b = std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, h, true, colour));
    b->setX(x);
    b->setY(y);
    return b;
}

TEST(RealRender, StageMatchesTheGoldenPicture) {
    const auto& api = testsupport::loadRealNative();
    lime_window_config c{};
    c.title = "golden";
    c.width = kW;
    c.height = kH;
    c.has_background = 1;
    lime_window* window = api.lime_window_create(&c);
    ASSERT_NE(window, nullptr);
    testsupport::MediaWindow media(window);
    {
        // A fixed 8 × 4 stage in the 16 × 8 window: scale 2, no offset.
        auto stage = std::make_shared<Stage>(&media.window, kW, kH, 0x000000, false, 8, 4);
        auto root = stage->rootClip();
        root->addChild(bitmap(2, 2, 0xFFFF0000, 0.5, 0.5));
        auto green = bitmap(2, 1, 0xFF00FF00, 6, 0.5); // turned: runs down, one pixel to the left
        green->setRotation(90);
        root->addChild(green);
        auto grey = bitmap(1, 1, 0xFFFFFFFF, 3, 2);
        grey->setAlpha(0.5);
        root->addChild(grey);
        auto hidden = bitmap(1, 1, 0xFFFFFFFF, 0, 0);
        hidden->setVisible(false);
        root->addChild(hidden);
        root->addChild(bitmap(1, 1, 0xFF0000FF, 7.5, 3)); // half past the right edge
        stage->onFrame();

        std::vector<uint32_t> got(kW * kH);
        ASSERT_EQ(api.lime_render_read_pixels(window, 0, 0, kW, kH, got.data()), 1);
        std::string diff;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const char want = kGolden[y][x];
                if (want != '?' && !near(got[static_cast<size_t>(y) * kW + x], kPalette.at(want)))
                    diff += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
            }
        EXPECT_EQ(diff, "") << "pixels that differ from the golden picture";
    }
}

} // namespace

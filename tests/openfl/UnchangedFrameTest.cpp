// An unchanged stage sends the native module the frame it sent before, with no texture made or
// uploaded again (the native module then shows nothing new); each kind of change sends another
// frame once, and the same one from then on.
#include "openfl/display/Bitmap.hpp"
#include "openfl/display/Sprite.hpp"
#include "openfl/display/Stage.hpp"
#include "support/FakeNative.hpp"
#include "support/MediaWindow.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace openfl::display;
using testsupport::FakeNative;

namespace {

class UnchangedFrame : public ::testing::Test {
protected:
    // Builds a 40×30 stage on a window from the native module. It holds one sprite at x 10 with a
    // 4×4 bitmap, and renders once so each test compares against a frame already sent.
    void SetUp() override {
        lime_window_config c{};
        c.width = 40;
        c.height = 30;
        media = std::make_unique<testsupport::MediaWindow>(lime::system::native().lime_window_create(&c));
        stage = std::make_shared<Stage>(&media->window, 40, 30, 0x000000, false);
        square = std::make_shared<Sprite>();
        square->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(4, 4, true, 0x99FFFFFF)));
        square->setX(10);
        stage->rootClip()->addChild(square);
        stage->onFrame();
    }
    // What the window was last sent: its clear colour, its draws, and the textures made or
    // uploaded so far.
    struct Sent {
        uint32_t clear;
        std::vector<std::array<double, 8>> draws; // texture, alpha, matrix
        int textures, uploads;
        // The defaulted equality compares every field, so any differing draw, clear colour,
        // texture count or upload total makes two frames unequal.
        bool operator==(const Sent&) const = default;
    };
    // Reads window 0 of the fake: its clear colour, one row per presented draw, the count of
    // textures created, and the uploads summed over them.
    Sent sent() {
        Sent s{fake.window(0).clearColor, {}, fake.texturesCreated(), 0};
        // Smoothing is folded into the sign of the alpha, so an alpha of 1 drawn smoothed is
        // recorded as -1. A smoothing change alone therefore still alters the row.
        for (const auto& d : fake.window(0).presented)
            s.draws.push_back({double(d.texture), d.alpha * (d.smoothing ? -1 : 1), d.matrix[0], d.matrix[1],
                               d.matrix[2], d.matrix[3], d.matrix[4], d.matrix[5]});
        // Texture ids run from 0 to the created count minus one. An id for which the fake returns
        // nothing is skipped rather than counted.
        for (int id = 0; id < fake.texturesCreated(); ++id)
            if (const auto* t = fake.texture(id)) s.uploads += t->uploads;
        return s;
    }

    FakeNative fake;
    std::unique_ptr<testsupport::MediaWindow> media;
    StagePtr stage;
    std::shared_ptr<Sprite> square;
};

TEST_F(UnchangedFrame, AStageWithNothingChangedSendsTheSameFrameAndUploadsNothing) {
    const Sent before = sent();
    // The single bitmap gives exactly one draw; with no draws the comparisons below would hold
    // trivially.
    ASSERT_EQ(before.draws.size(), 1u);
    // Five further frames with no change must each equal the first, covering repeats beyond the
    // second frame.
    for (int i = 0; i < 5; ++i) {
        stage->onFrame();
        EXPECT_EQ(sent(), before) << "frame " << i;
    }
}

struct Change {
    const char* name;
    std::function<void(Stage&, Sprite&)> apply;
};

class AChange : public UnchangedFrame, public ::testing::WithParamInterface<Change> {};

// After one change the next frame must differ. The frame after that, with no further change, must
// match it exactly, so a change is sent once and not on every frame.
TEST_P(AChange, SendsAnotherFrameOnceThenTheSameOne) {
    const Sent before = sent();
    GetParam().apply(*stage, *square);
    stage->onFrame();
    const Sent changed = sent();
    EXPECT_NE(changed, before);
    stage->onFrame();
    EXPECT_EQ(sent(), changed);
}

// Assumes child 0 of the sprite is the Bitmap added in SetUp; the static_cast does no check.
Bitmap& bitmapOf(Sprite& s) { return static_cast<Bitmap&>(*s.getChildAt(0)); }

INSTANTIATE_TEST_SUITE_P(
    Cases, AChange,
    ::testing::Values(
        Change{"moved", [](Stage&, Sprite& s) { s.setX(s.x() - 1); }},
        Change{"turned", [](Stage&, Sprite& s) { s.setRotation(s.rotation() - 1); }},
        Change{"scaled", [](Stage&, Sprite& s) { s.setScaleY(2); }},
        Change{"faded", [](Stage&, Sprite& s) { s.setAlpha(0.3); }},
        Change{"hidden", [](Stage&, Sprite& s) { s.setVisible(false); }},
        Change{"repainted",
               [](Stage&, Sprite& s) { bitmapOf(s).bitmapData()->setPixel32(1, 1, 0xFF000000); }},
        Change{"new picture",
               [](Stage&, Sprite& s) {
                   // Same size and fill as the bitmap data it replaces, so the frame can differ
                   // only because another bitmap data object is now in place.
                   bitmapOf(s).setBitmapData(std::make_shared<BitmapData>(4, 4, true, 0x99FFFFFF));
               }},
        Change{"smoothed", [](Stage&, Sprite& s) { bitmapOf(s).setSmoothing(true); }},
        Change{"removed", [](Stage&, Sprite& s) { s.parent()->removeChild(&s); }},
        Change{"another added",
               [](Stage& st, Sprite&) {
                   // Adds a second 2×2 bitmap at the root, so the next frame has more to show.
                   st.rootClip()->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(2, 2)));
               }},
        Change{"background", [](Stage& st, Sprite&) { st.setColor(0x102030); }}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so spaces in case names become
        // underscores, as in new_picture.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace

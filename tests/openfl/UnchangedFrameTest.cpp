// A stage draws a frame only when what it shows changed: an unchanged stage asks the native
// module for nothing (no begin, draw or present), and each kind of change asks for one frame.
#include "openfl/display/Bitmap.hpp"
#include "openfl/display/Sprite.hpp"
#include "openfl/display/Stage.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

using namespace openfl::display;
using testsupport::FakeNative;

namespace {

class UnchangedFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        lime_window_config c{};
        c.width = 40;
        c.height = 30;
        stage = std::make_shared<Stage>(lime::system::native().lime_window_create(&c), 40, 30, 0x000000, false);
        square = std::make_shared<Sprite>();
        square->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(4, 4, true, 0x99FFFFFF)));
        square->setX(10);
        stage->rootClip()->addChild(square);
        stage->__onFrame();
    }
    // Native calls of the window so far: begins, presents, textures made or uploaded.
    std::array<int, 3> calls() {
        int uploads = 0;
        for (int id = 0; id < fake.texturesCreated(); ++id)
            if (const auto* t = fake.texture(id)) uploads += t->uploads;
        return {fake.window(0).beginCount, fake.window(0).presentCount, uploads};
    }

    FakeNative fake;
    StagePtr stage;
    std::shared_ptr<Sprite> square;
};

TEST_F(UnchangedFrame, AStageWithNothingChangedAsksTheNativeModuleForNothing) {
    const auto before = calls();
    ASSERT_EQ(before[1], 1);
    for (int i = 0; i < 5; ++i) stage->__onFrame();
    EXPECT_EQ(calls(), before);
}

struct Change {
    const char* name;
    std::function<void(Stage&, Sprite&)> apply;
};

class AChange : public UnchangedFrame, public ::testing::WithParamInterface<Change> {};

TEST_P(AChange, AsksForOneFrameThenNoneUntilTheNext) {
    const int presents = fake.window(0).presentCount;
    GetParam().apply(*stage, *square);
    stage->__onFrame();
    EXPECT_EQ(fake.window(0).presentCount, presents + 1);
    stage->__onFrame();
    EXPECT_EQ(fake.window(0).presentCount, presents + 1);
}

Bitmap& bitmapOf(Sprite& s) { return static_cast<Bitmap&>(*s.getChildAt(0)); }

INSTANTIATE_TEST_SUITE_P(
    Cases, AChange,
    ::testing::Values(Change{"moved", [](Stage&, Sprite& s) { s.setX(s.x() - 1); }},
                      Change{"turned", [](Stage&, Sprite& s) { s.setRotation(s.rotation() - 1); }},
                      Change{"scaled", [](Stage&, Sprite& s) { s.setScaleY(2); }},
                      Change{"faded", [](Stage&, Sprite& s) { s.setAlpha(0.3); }},
                      Change{"hidden", [](Stage&, Sprite& s) { s.setVisible(false); }},
                      Change{"repainted", [](Stage&, Sprite& s) { bitmapOf(s).bitmapData()->setPixel32(1, 1, 0xFF000000); }},
                      Change{"new picture", [](Stage&, Sprite& s) {
                                 bitmapOf(s).setBitmapData(std::make_shared<BitmapData>(4, 4, true, 0x99FFFFFF));
                             }},
                      Change{"smoothed", [](Stage&, Sprite& s) { bitmapOf(s).setSmoothing(true); }},
                      Change{"removed", [](Stage&, Sprite& s) { s.parent()->removeChild(&s); }},
                      Change{"another added", [](Stage& st, Sprite&) {
                                 st.rootClip()->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(2, 2)));
                             }},
                      Change{"background", [](Stage& st, Sprite&) { st.setColor(0x102030); }}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace

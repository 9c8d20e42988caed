// The display classes are reachable by name, with their base chain.
#include "openfl/OpenflClasses.hpp"
#include "openfl/display/BitmapData.hpp"
#include "openfl/display/MovieClip.hpp"
#include "openfl/events/UncaughtErrorEvent.hpp"
#include "runtime/ClassRegistry.hpp"

#include <gtest/gtest.h>

namespace {

// One case: a class name to resolve, and a name that must appear somewhere up its base chain.
struct ChainCase {
    const char* name;
    const char* ancestor;
};
class DisplayClasses : public ::testing::TestWithParam<ChainCase> {
protected:
    // The display classes are registered before each test so resolving them by name can find them.
    void SetUp() override { openfl::registerClasses(); }
};

TEST_P(DisplayClasses, DeriveFromTheirAncestors) {
    const runtime::ClassInfo* cls = runtime::resolveClassByName(GetParam().name);
    ASSERT_NE(cls, nullptr) << GetParam().name;
    // The ancestor is given by name and may lie several levels up, e.g. Sprite to EventDispatcher.
    EXPECT_TRUE(runtime::ClassRegistry::instance().isSubclassOf(cls, GetParam().ancestor));
}

INSTANTIATE_TEST_SUITE_P(
    Chains, DisplayClasses,
    ::testing::Values(ChainCase{"openfl.display.MovieClip", "openfl.display.DisplayObjectContainer"},
                      ChainCase{"openfl.display.Sprite", "openfl.events.EventDispatcher"},
                      ChainCase{"openfl.display.Stage", "openfl.display.DisplayObjectContainer"},
                      ChainCase{"openfl.display.SimpleButton", "openfl.display.InteractiveObject"},
                      ChainCase{"openfl.display.Bitmap", "openfl.display.DisplayObject"},
                      ChainCase{"openfl.events.UncaughtErrorEvent", "openfl.events.Event"}));

// Instantiating by class passes the argument list to the constructor. An empty list gives a
// MovieClip. BitmapData(3, 2) gives a 3-wide picture whose last pixel, (2, 1), reads opaque white.
// An UncaughtErrorEvent of type "uncaughtError" bubbles and can be cancelled.
TEST_F(DisplayClasses, InstancesComeFromTheirArguments) {
    auto clip = runtime::instantiateClass(runtime::resolveClassByName("openfl.display.MovieClip"), {});
    EXPECT_NE(std::dynamic_pointer_cast<openfl::display::MovieClip>(clip), nullptr);
    auto data = std::dynamic_pointer_cast<openfl::display::BitmapData>(runtime::instantiateClass(
        runtime::resolveClassByName("openfl.display.BitmapData"), {int32_t{3}, int32_t{2}}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->width(), 3);
    EXPECT_EQ(data->getPixel32(2, 1), 0xFFFFFFFFu);
    auto error = std::dynamic_pointer_cast<openfl::events::UncaughtErrorEvent>(
        runtime::instantiateClass(runtime::resolveClassByName("openfl.events.UncaughtErrorEvent"),
                                  {runtime::Dynamic("uncaughtError")}));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->bubbles());
    EXPECT_TRUE(error->cancelable());
}

} // namespace

// The process-wide state of the display and media layers: one reset takes every part back to a
// new process's, and what outlives a reset (objects that registered themselves) is named.
#include "openfl/LayerState.hpp"
#include "lime/app/Application.hpp"
#include "lime/utils/Assets.hpp"
#include "lime/utils/Log.hpp"
#include "openfl/display/Stage.hpp"
#include "openfl/media/SoundMixer.hpp"
#include "openfl/text/Font.hpp"
#include "openfl/utils/Assets.hpp"
#include "openfl/utils/Timer.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

namespace {

// One piece of state is changed in each part (font registry, asset cache, mixer transform, library
// paths, root path, log level), so a single reset is checked against all of them at once.
TEST(LayerState, OneResetLeavesEveryPartAsInANewProcess) {
    // Declared first, so it is destroyed last, after every object the test makes.
    testsupport::FakeNative fake;
    auto font = std::make_shared<openfl::text::Font>(std::string("Kept"));
    openfl::text::Font::registerFont(font);
    openfl::utils::Assets::cache().setFont("f", font);
    // Turning the cache off is a change the reset must undo; the expectation below wants it
    // enabled again.
    openfl::utils::Assets::cache().enabled = false;
    // Volume 0.5 and pan -1 both differ from the values expected after the reset, 1 and 0.
    openfl::media::SoundMixer::soundTransform() = openfl::media::SoundTransform(0.5, -1);
    lime::utils::Assets::libraryPaths.set("extra", "manifest/extra.json");
    lime::utils::Assets::defaultRootPath = std::string("root/");
    lime::utils::Log::setLevel(lime::utils::Log::kVerboseLevel);

    // One call, with no reset per part: every check below depends on this single call.
    openfl::LayerState::reset();
    EXPECT_TRUE(openfl::text::Font::enumerateFonts().empty());
    // The font object is still alive through the local pointer, yet the registry no longer names
    // it, so the reset drops the registry's hold and not the object.
    EXPECT_EQ(openfl::text::Font::registeredByName("Kept"), nullptr);
    EXPECT_FALSE(openfl::utils::Assets::cache().hasFont("f"));
    EXPECT_TRUE(openfl::utils::Assets::cache().enabled);
    EXPECT_EQ(openfl::media::SoundMixer::soundTransform().volume, 1);
    EXPECT_EQ(openfl::media::SoundMixer::soundTransform().pan, 0);
    EXPECT_EQ(lime::utils::Assets::libraryPaths.get("extra"), nullptr);
    EXPECT_EQ(lime::utils::Assets::defaultRootPath, std::nullopt);
    EXPECT_EQ(lime::utils::Log::level(), lime::utils::Log::kDefaultLevel);
    // Nothing made in this test registers itself, so nothing is reported as outliving the reset.
    EXPECT_TRUE(openfl::LayerState::leftovers().empty());
}

TEST(LayerState, WhatOutlivesAResetIsNamedUntilItGoes) {
    testsupport::FakeNative fake;
    {
        // These three live until the closing brace, so the reset cannot take them away and must
        // report them instead.
        lime::app::Application application;
        auto stage = std::make_shared<openfl::display::Stage>(nullptr, 8, 8, 0, false);
        openfl::utils::Timer timer(1000, 0);
        // Started, so that it counts as a running timer rather than just an existing one.
        timer.start();
        openfl::LayerState::reset();
        // The report names each kind with its count, in this order: application, stages, timers.
        EXPECT_EQ(openfl::LayerState::leftovers(),
                  (std::vector<std::string>{"a current application", "1 live stage", "1 running timer"}));
    }
    // Once the block's destructors have run, the list is empty, so the report follows the objects
    // still alive and is not a record frozen at the reset.
    EXPECT_TRUE(openfl::LayerState::leftovers().empty());
}

} // namespace

// Playing sounds: the pass count, volume and pan, the channel limit, and completion reports
// from the native module through the application.
#include "openfl/media/Sound.hpp"
#include "lime/app/Application.hpp"
#include "lime/media/AudioBuffer.hpp"
#include "openfl/LayerState.hpp"
#include "openfl/events/Event.hpp"
#include "openfl/media/SoundMixer.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

namespace {

using openfl::media::Sound;
using openfl::media::SoundMixer;
using openfl::media::SoundTransform;
using testsupport::FakeNative;

// The reset before and after each test stops the global transform and the used channels from
// carrying over into other tests.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        openfl::LayerState::reset();
        sound = Sound::fromAudioBuffer(lime::media::AudioBuffer::fromBytes(FakeNative::fakeSound(50)));
        ASSERT_TRUE(sound->buffer());
    }
    void TearDown() override { openfl::LayerState::reset(); }
    FakeNative fake;
    lime::app::Application app;
    std::shared_ptr<Sound> sound;
};

TEST_F(SoundTest, LoopsBelowTwoPlayOnceAndNPlaysNTimes) {
    // loops below 2 give one pass and larger values give that many passes, with no cap up to
    // 999999.
    const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {7, 7}, {999999, 999999}};
    for (const auto& [loops, passes] : cases) {
        ASSERT_TRUE(sound->play(0, loops));
        EXPECT_EQ(fake.plays().back().passes, passes) << "loops " << loops;
    }
}

TEST_F(SoundTest, VolumeAndPanComeFromTheTransformAndTheGlobalTransform) {
    const SoundTransform own(0.5, -0.25);
    SoundMixer::soundTransform() = SoundTransform(0.5, 0.5);
    // Gain is the product of the two volumes, 0.5 × 0.5 = 0.25, and pan −0.25 with the global 0.5
    // gives 0.25, their sum.
    ASSERT_TRUE(sound->play(0, 0, &own));
    EXPECT_DOUBLE_EQ(fake.plays().back().gain, 0.25);
    EXPECT_DOUBLE_EQ(fake.plays().back().pan, 0.25);
    SoundMixer::soundTransform() = SoundTransform();
    ASSERT_TRUE(sound->play());
    EXPECT_DOUBLE_EQ(fake.plays().back().gain, 1);
    EXPECT_DOUBLE_EQ(fake.plays().back().pan, 0);
}

TEST_F(SoundTest, NoChannelWithoutAudioDataOrWhenAllAreTaken) {
    // A Sound with no buffer, or with a null one, gives no channel.
    EXPECT_EQ(Sound().play(), nullptr);
    EXPECT_EQ(Sound::fromAudioBuffer(nullptr)->play(), nullptr);
    std::vector<std::shared_ptr<openfl::media::SoundChannel>> channels;
    for (size_t i = 0; i < SoundMixer::kMaxChannels; ++i) channels.push_back(sound->play());
    for (const auto& c : channels) ASSERT_TRUE(c);
    // With every one of the kMaxChannels places taken, the next play gets nothing.
    EXPECT_EQ(sound->play(), nullptr);
    fake.failPlay = true;
    SoundMixer::reset();
    // The mixer reset frees the places, but a failed native play still gives no channel.
    EXPECT_EQ(sound->play(), nullptr);
}

TEST_F(SoundTest, ACompletedChannelDispatchesSoundCompleteAndFreesItsPlace) {
    auto channel = sound->play();
    ASSERT_TRUE(channel);
    int heard = 0;
    channel->addEventListener(openfl::events::Event::SOUND_COMPLETE,
                              openfl::events::Listener::of([&heard](openfl::events::Event&) { ++heard; }));
    EXPECT_EQ(SoundMixer::activeChannels(), 1u);
    // A completion for another native channel is ignored.
    app.onSoundComplete.dispatch(channel->nativeChannel() + 1000); // someone else's channel
    EXPECT_EQ(heard, 0);
    // The matching completion dispatches SOUND_COMPLETE once, stops the channel and frees its
    // place; a repeat of it is ignored.
    app.onSoundComplete.dispatch(channel->nativeChannel());
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(SoundMixer::activeChannels(), 0u);
    app.onSoundComplete.dispatch(channel->nativeChannel());
    EXPECT_EQ(heard, 1);
}

} // namespace

// openfl.media.SoundMixer: the global sound transform and the active channels (at most
// kMaxChannels). Hears the current application's sound completions and hands each to its
// channel, which then leaves the active list. Main thread only.
#pragma once

#include "openfl/media/SoundChannel.hpp"
#include "openfl/media/SoundTransform.hpp"

#include <cstddef>
#include <memory>

namespace openfl::media {

class SoundMixer {
public:
    // The game's limit. The native module's own (64 voices) guards the module against any caller
    // and lies above this one, so that it never refuses a start that the mixer allows.
    static constexpr size_t kMaxChannels = 32;

    static SoundTransform& soundTransform();
    static size_t activeChannels();
    static bool hasFreeChannel() { return activeChannels() < kMaxChannels; }

    // A channel that has started playing; it stays active until its completion.
    static void addChannel(std::shared_ptr<SoundChannel> channel);
    // The native module reported that this channel has finished.
    static void channelComplete(int nativeChannel);
    // Forgets every active channel without completing it; for tests that replace the native module.
    static void reset();
};

} // namespace openfl::media

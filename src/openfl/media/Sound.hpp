// openfl.media.Sound: a sound of the display layer on shared decoded audio data. play() starts
// one channel; the audio data stays with the sound for as long as it lives. Main thread only.
#pragma once

#include "openfl/events/EventDispatcher.hpp"
#include "openfl/media/SoundChannel.hpp"
#include "openfl/media/SoundTransform.hpp"

#include <memory>

namespace lime::media {
class AudioBuffer;
}

namespace openfl::media {

class Sound final : public events::EventDispatcher {
public:
    Sound() = default;
    std::string className() const override { return "openfl.media.Sound"; }

    static std::shared_ptr<Sound> fromAudioBuffer(std::shared_ptr<lime::media::AudioBuffer> buffer);

    // Starts the sound: loops below 2 play it once, n plays it n times. Volume and pan come from
    // the transform (full volume, centre when none) times the mixer's global transform. The
    // native module cannot start inside a sound, so startTime is not applied. Null when there is
    // no audio data, every channel is taken, or the native module starts nothing.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0,
                                       const SoundTransform* transform = nullptr);

    const std::shared_ptr<lime::media::AudioBuffer>& buffer() const { return buffer_; }
    // Milliseconds of one pass; 0 without audio data.
    double length() const;

private:
    std::shared_ptr<lime::media::AudioBuffer> buffer_;
};

} // namespace openfl::media

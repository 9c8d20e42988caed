/*
 * Wraps shared audio data in a Sound and starts it on the native module through a temporary
 * AudioSource. Each channel that starts is registered with SoundMixer, which counts it against the
 * channel limit until it completes.
 */
#include "openfl/media/Sound.hpp"

#include "lime/media/AudioBuffer.hpp"
#include "lime/media/AudioSource.hpp"
#include "openfl/media/SoundMixer.hpp"

#include <algorithm>

namespace openfl::media {

std::shared_ptr<Sound> Sound::fromAudioBuffer(std::shared_ptr<lime::media::AudioBuffer> buffer) {
    auto sound = std::make_shared<Sound>();
    sound->buffer_ = std::move(buffer);
    return sound;
}

double Sound::length() const { return buffer_ ? buffer_->durationMs() : 0; }

std::shared_ptr<SoundChannel> Sound::play(double /*startTime*/, int loops, const SoundTransform* transform) {
    if (!buffer_ || !buffer_->handle() || !SoundMixer::hasFreeChannel()) return nullptr;
    const SoundTransform own = transform ? *transform : SoundTransform();
    const SoundTransform& global = SoundMixer::soundTransform();
    // Volumes multiply and pans add, each clamped to its range. For example, own volume 0.8 with
    // global volume 0.5 gives 0.4, and pan 0.7 plus 0.6 clamps to 1.
    const double gain = std::clamp(own.volume * global.volume, 0.0, 1.0);
    const double pan = std::clamp(own.pan + global.pan, -1.0, 1.0);
    // A loops value of 0 or 1 plays once; 3 plays three passes.
    const int passes = loops < 2 ? 1 : loops;
    const int channel = lime::media::AudioSource(buffer_).play(passes, gain, pan);
    // A negative number means the native module started nothing.
    if (channel < 0) return nullptr;
    auto playing = std::make_shared<SoundChannel>(channel, own);
    SoundMixer::addChannel(playing);
    return playing;
}

} // namespace openfl::media

// lime.media.AudioSource: plays an audio buffer through the native module's mixer. Each play is
// a voice of its own, reported by its channel number when its last pass ends
// (Application::onSoundComplete). Main thread only.
#pragma once

#include "lime/media/AudioBuffer.hpp"

#include <memory>

namespace lime::media {

class AudioSource final {
public:
    explicit AudioSource(std::shared_ptr<const AudioBuffer> buffer);

    // Plays passes (1 or more) passes back to back at gain 0..1 and pan -1..1. The channel number
    // (0 or more), or -1 when nothing plays: no audio data, or no voice free.
    int play(int passes, double gain, double pan) const;

private:
    std::shared_ptr<const AudioBuffer> buffer_;
};

} // namespace lime::media

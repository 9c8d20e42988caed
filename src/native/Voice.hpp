// One sound playing on an output channel: where it is in the sound, the passes left, its gain on
// each side, and the rate conversion to the output where the sound's rate differs. prepare,
// start and release run on the main thread, mix on the audio thread. The owner keeps start apart
// from mix by locking the audio device around it; prepare and release touch only what an idle
// voice's mix never reads, and run without the lock, so that the audio thread does not wait
// for their allocations.
#pragma once

#include "native/SoundData.hpp"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace native {

// The output every voice renders to: 16-bit stereo at 44.1 kHz, mixed in blocks of this many frames.
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBlockFrames = 1024;
// The largest put into a voice's converter, and the highest rate it converts.
constexpr int kMaxPutFrames = 1 << 17;
constexpr int kMaxConvertedRate = 4'000'000;

// Working buffers of one mixing block, shared by the voices in turn.
struct VoiceScratch {
    std::array<int16_t, kBlockFrames * SoundData::kMaxChannels> source;
    std::array<int16_t, kBlockFrames * kOutputChannels> converted;
};

class Voice final {
public:
    // Makes the conversion of `sound` to the output, for the next start of this idle voice;
    // false when it cannot be made.
    bool prepare(const SoundData& sound);
    // Starts `passes` (at least 1) passes of the prepared `sound`, which must outlive the voice
    // or stop it. gain 0..1; pan -1 (left only) .. 1 (right only), the near side at full gain.
    void start(const SoundData& sound, int passes, double gain, double pan);
    // Adds up to `frames` (at most kBlockFrames) stereo frames into `mix`; false once the voice
    // has ended, after which it is idle.
    bool mix(int32_t* mix, int frames, VoiceScratch& scratch);
    // Ends the voice at once.
    void stop();
    // Frees the conversion of an idle voice.
    void release();

    bool active() const { return sound_ != nullptr; }
    const SoundData* sound() const { return sound_; }

private:
    struct StreamFree {
        void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
    };

    size_t read(int16_t* out, size_t frames);
    bool mixDirect(int32_t* mix, int frames, VoiceScratch& scratch);
    bool mixConverted(int32_t* mix, int frames, VoiceScratch& scratch);
    bool feed();
    uint64_t convertedLength() const;
    void add(const int16_t* samples, int frames, int channels, int32_t* mix) const;

    const SoundData* sound_ = nullptr;                    // null while idle
    size_t position_ = 0;                                 // the next frame of the current pass
    int passesLeft_ = 0;                                  // counting the current one
    int32_t left_ = 0, right_ = 0;                        // gains in 1/65536
    std::unique_ptr<SDL_AudioStream, StreamFree> stream_; // only when the sound's rate or layout differs
    int streamChannels_ = 0;
    // The converter keeps the end of its input back for its filter, and SDL's flush does not
    // always release it: after a first put of the frames it keeps back, every put is one block
    // of putFrames_, silence after the last pass, and the voice ends after exactly the output
    // frames its passes last.
    size_t firstPutFrames_ = 0, putFrames_ = 0, nextPutFrames_ = 0;
    std::vector<int16_t> block_; // one put's samples, at the sound's channel count
    uint64_t fedFrames_ = 0;     // frames of the sound put into the stream
    uint64_t heardFrames_ = 0;   // output frames taken from it
};

} // namespace native

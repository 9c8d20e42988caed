// A decoded sound as it is kept for the run: signed 16-bit samples in native byte order,
// interleaved, at the sound's own rate and channel count (a mono sound stays mono). Voices
// convert it to the output as they play, so nothing is held at the output's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace native {

struct SoundData final {
    static constexpr int kMaxChannels = 8;

    // A complete WAV (any format SDL reads) or an Ogg Vorbis stream; nothing otherwise.
    static std::optional<SoundData> decode(const unsigned char* data, size_t size);

    double durationMs() const { return rate > 0 ? static_cast<double>(frames) * 1000.0 / rate : 0.0; }

    // frames * channels samples; null when there are none.
    const int16_t* samples() const { return samples_.get(); }
    void keep(std::vector<int16_t> samples);
    // Takes samples that live elsewhere (a decoder's own buffer) with what frees them.
    void keep(const int16_t* samples, void (*release)(const int16_t*)) { samples_.reset(samples, release); }

    size_t frames = 0;
    int rate = 0;     // frames per second, > 0
    int channels = 0; // 1..kMaxChannels

private:
    std::shared_ptr<const int16_t> samples_;
};

} // namespace native

#include "native/Voice.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

namespace native {
namespace {

// Full gain on the near side; the far side fades out as the pan moves away from it.
int32_t sideGain(double gain, double panAway) {
    const double side = 1.0 - std::clamp(panAway, 0.0, 1.0);
    return static_cast<int32_t>(std::lround(65536.0 * std::clamp(gain, 0.0, 1.0) * side));
}

int32_t scaled(int16_t sample, int32_t gain) {
    return static_cast<int32_t>((static_cast<int64_t>(sample) * gain) >> 16);
}

// The input frames SDL's converter (2.26) keeps back for its filter. Its first put gives output
// only for the frames beyond these, and reads before its buffer when it has fewer; a shorter
// put is gathered with the next ones into puts of this many frames.
size_t converterPadding(int rate) {
    constexpr int64_t kPerZeroCrossing = 512;
    if (rate == kOutputRate) return 0;
    if (rate < kOutputRate) return kPerZeroCrossing;
    return static_cast<size_t>((kPerZeroCrossing * rate + kOutputRate - 1) / kOutputRate);
}

// The converter restarts its phase at every put and rounds the put's output down to whole
// frames, so a block that converts to a whole number of frames keeps the timing exact (960
// frames at 48 or 32 kHz, 1024 at 22.05 or 11.025 kHz, 3709 at 22254 Hz, 44101 at 44101 Hz),
// and a first put of exactly the padding starts the blocks at the sound's first frame. A rate
// with no whole block of at most kMaxPutFrames is put in mixing blocks, a frame short in a
// thousand.
size_t putBlockFrames(int rate) {
    const size_t unit = static_cast<size_t>(rate / std::gcd(rate, kOutputRate));
    if (unit > kMaxPutFrames) return std::max<size_t>(kBlockFrames, converterPadding(rate));
    const size_t below = kBlockFrames / unit * unit, padding = converterPadding(rate);
    return below >= padding && below > 0 ? below : (padding + unit - 1) / unit * unit;
}

} // namespace

bool Voice::prepare(const SoundData& sound) {
    stream_.reset();
    // Mono and stereo at the output rate are mixed straight from the sound; anything else goes
    // through SDL's converter, which keeps mono mono (it is spread over both sides here).
    if (sound.rate == kOutputRate && sound.channels <= kOutputChannels) return true;
    // Above this SDL's padding overflows its arithmetic.
    if (sound.rate > kMaxConvertedRate) return false;
    streamChannels_ = std::min(sound.channels, kOutputChannels);
    stream_.reset(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(sound.channels), sound.rate,
                                     AUDIO_S16SYS, static_cast<Uint8>(streamChannels_), kOutputRate));
    if (!stream_) return false;
    putFrames_ = putBlockFrames(sound.rate);
    firstPutFrames_ = converterPadding(sound.rate);
    block_.assign(std::max(putFrames_, firstPutFrames_) * static_cast<size_t>(sound.channels), 0);
    return true;
}

void Voice::start(const SoundData& sound, int passes, double gain, double pan) {
    fedFrames_ = heardFrames_ = 0;
    nextPutFrames_ = firstPutFrames_ > 0 ? firstPutFrames_ : putFrames_;
    sound_ = &sound;
    position_ = 0;
    passesLeft_ = std::max(passes, 1);
    left_ = sideGain(gain, pan);
    right_ = sideGain(gain, -pan);
}

void Voice::release() {
    stream_.reset();
    std::vector<int16_t>().swap(block_);
}

void Voice::stop() {
    sound_ = nullptr;
    passesLeft_ = 0;
}

// Up to `frames` frames of the sound from where the voice is, passes following one another
// without a gap; fewer only once the last pass is used up.
size_t Voice::read(int16_t* out, size_t frames) {
    const size_t channels = static_cast<size_t>(sound_->channels);
    if (sound_->frames == 0) passesLeft_ = 0;
    size_t done = 0;
    while (done < frames && passesLeft_ > 0) {
        const size_t count = std::min(frames - done, sound_->frames - position_);
        std::memcpy(out + done * channels, sound_->samples() + position_ * channels,
                    count * channels * sizeof(int16_t));
        done += count;
        position_ += count;
        if (position_ == sound_->frames) {
            position_ = 0;
            --passesLeft_;
        }
    }
    return done;
}

bool Voice::mix(int32_t* mix, int frames, VoiceScratch& scratch) {
    if (!sound_) return false;
    const bool playing = stream_ ? mixConverted(mix, frames, scratch) : mixDirect(mix, frames, scratch);
    if (!playing) stop();
    return playing;
}

bool Voice::mixDirect(int32_t* mix, int frames, VoiceScratch& scratch) {
    const size_t got = read(scratch.source.data(), static_cast<size_t>(frames));
    add(scratch.source.data(), static_cast<int>(got), sound_->channels, mix);
    return passesLeft_ > 0;
}

bool Voice::mixConverted(int32_t* mix, int frames, VoiceScratch& scratch) {
    const int frameBytes = streamChannels_ * static_cast<int>(sizeof(int16_t));
    int done = 0;
    while (done < frames) {
        int wanted = frames - done;
        if (passesLeft_ == 0) {
            const uint64_t left = convertedLength() - heardFrames_;
            if (left == 0) return false;
            wanted = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(wanted), left));
        }
        const int bytes = SDL_AudioStreamGet(stream_.get(), scratch.converted.data(), wanted * frameBytes);
        if (bytes < 0) return false;
        if (bytes == 0 && !feed()) return false;
        add(scratch.converted.data(), bytes / frameBytes, streamChannels_, mix + done * kOutputChannels);
        done += bytes / frameBytes;
        heardFrames_ += static_cast<uint64_t>(bytes / frameBytes);
    }
    return passesLeft_ > 0 || heardFrames_ < convertedLength();
}

// One block into the converter: the sound while passes are left, silence after them.
bool Voice::feed() {
    const size_t channels = static_cast<size_t>(sound_->channels);
    const size_t frames = std::exchange(nextPutFrames_, putFrames_);
    const size_t got = passesLeft_ > 0 ? read(block_.data(), frames) : 0;
    fedFrames_ += got;
    std::fill(block_.begin() + static_cast<std::ptrdiff_t>(got * channels),
              block_.begin() + static_cast<std::ptrdiff_t>(frames * channels), int16_t{0});
    const int bytes = static_cast<int>(frames * channels * sizeof(int16_t));
    return SDL_AudioStreamPut(stream_.get(), block_.data(), bytes) == 0;
}

// The output frames that the frames fed so far last at the output rate, rounded up.
uint64_t Voice::convertedLength() const {
    const uint64_t rate = static_cast<uint64_t>(sound_->rate), output = kOutputRate;
    return fedFrames_ / rate * output + (fedFrames_ % rate * output + rate - 1) / rate;
}

void Voice::add(const int16_t* samples, int frames, int channels, int32_t* mix) const {
    for (int i = 0; i < frames; ++i) {
        const int16_t left = samples[i * channels];
        const int16_t right = channels > 1 ? samples[i * channels + 1] : left;
        mix[2 * i] += scaled(left, left_);
        mix[2 * i + 1] += scaled(right, right_);
    }
}

} // namespace native

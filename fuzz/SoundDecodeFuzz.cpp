// Sound decoding as the native module runs it on every sound asset: whatever the bytes, the WAV
// reader and the Ogg Vorbis decoder read only inside the data and leave nothing behind, and a
// sound that decodes has a rate, 1 to 8 channels and exactly frames * channels samples, all
// readable.
// fuzz-link: PkgConfig::FUZZ_SOUND
#include "native/SoundData.cpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const std::optional<native::SoundData> sound = native::SoundData::decode(data, size);
    if (!sound) return 0;
    if (sound->rate <= 0 || sound->channels < 1 || sound->channels > native::SoundData::kMaxChannels)
        std::abort();
    if ((sound->samples() == nullptr) != (sound->frames == 0)) std::abort();
    // Every sample is read, so AddressSanitizer sees a buffer shorter than the count claims.
    const size_t count = sound->frames * static_cast<size_t>(sound->channels);
    int64_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum += sound->samples()[i];
    volatile int64_t sink = sum;
    (void)sink;
    return 0;
}

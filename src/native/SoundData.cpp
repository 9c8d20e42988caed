// WAV through SDL's own reader, Ogg Vorbis through libvorbisfile reading from memory; both
// end as 16-bit samples at the sound's own rate and channel count.
#include "native/SoundData.hpp"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace native {
namespace {

bool isWav(const unsigned char* d, size_t n) {
    return n >= 12 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WAVE", 4) == 0;
}
// Every chunk up to the samples fits in the data. SDL allocates a chunk at the size its header
// claims before reading it, so a few bytes claiming gigabytes would cost that much memory (and,
// for the A-law and mu-law formats, the time to convert it) only to be refused as cut off.
bool chunksFit(const unsigned char* d, size_t n) {
    for (size_t at = 12; n - at >= 8;) {
        const size_t length =
            size_t{d[at + 4]} | size_t{d[at + 5]} << 8 | size_t{d[at + 6]} << 16 | size_t{d[at + 7]} << 24;
        if (length > n - at - 8) return false;
        if (std::memcmp(d + at, "data", 4) == 0) return true;
        at += 8 + length + (length & 1);
        if (at > n) return false;
    }
    return false;
}
bool isOgg(const unsigned char* d, size_t n) { return n >= 4 && std::memcmp(d, "OggS", 4) == 0; }

bool usable(int rate, int channels) {
    return rate > 0 && channels >= 1 && channels <= SoundData::kMaxChannels;
}

struct WavFree {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

// The samples of a WAV buffer in SDL's `spec.format` (other than 16-bit), as 16-bit at the same
// rate and channels.
bool toSigned16(const SDL_AudioSpec& spec, const Uint8* buffer, Uint32 length, std::vector<int16_t>& out) {
    // 8-bit widens exactly; SDL's converter goes through float and may land one below.
    if (spec.format == AUDIO_U8 || spec.format == AUDIO_S8) {
        const int offset = spec.format == AUDIO_U8 ? 128 : 0;
        out.resize(length);
        for (Uint32 i = 0; i < length; ++i) {
            const int value = spec.format == AUDIO_U8 ? buffer[i] : static_cast<int8_t>(buffer[i]);
            out[i] = static_cast<int16_t>((value - offset) * 256);
        }
        return true;
    }
    // No samples, nothing to convert (SDL refuses an empty buffer).
    if (length == 0) {
        out.clear();
        return true;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels,
                          spec.freq) < 0)
        return false;
    // SDL converts in place in a buffer len_mult times the input.
    std::vector<int16_t> work((static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult) + 1) / 2);
    std::memcpy(work.data(), buffer, length);
    cvt.buf = reinterpret_cast<Uint8*>(work.data());
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) return false;
    work.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
    work.shrink_to_fit();
    out = std::move(work);
    return true;
}

std::optional<SoundData> decodeWav(const unsigned char* data, size_t size) {
    SDL_AudioSpec spec;
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1, &spec, &raw, &length))
        return std::nullopt;
    std::unique_ptr<Uint8, WavFree> buffer(raw);
    if (!usable(spec.freq, spec.channels)) return std::nullopt;
    SoundData sound;
    sound.rate = spec.freq;
    sound.channels = spec.channels;
    if (spec.format == AUDIO_S16SYS) {
        // Already what is played: SDL's buffer is kept (a copy was a second sound-sized buffer
        // to fault in); a trailing part of a frame is never read.
        sound.frames = length / sizeof(int16_t) / static_cast<size_t>(sound.channels);
        if (sound.frames > 0)
            sound.keep(reinterpret_cast<const int16_t*>(buffer.release()), [](const int16_t* samples) {
                SDL_FreeWAV(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples)));
            });
        return sound;
    }
    std::vector<int16_t> samples;
    if (!toSigned16(spec, buffer.get(), length, samples)) return std::nullopt;
    sound.frames = samples.size() / static_cast<size_t>(sound.channels);
    samples.resize(sound.frames * static_cast<size_t>(sound.channels));
    sound.keep(std::move(samples));
    return sound;
}

// libvorbisfile's view of the encoded bytes.
struct MemoryFile {
    const unsigned char* data;
    size_t size, at;

    static size_t read(void* out, size_t itemSize, size_t items, void* self) {
        auto& f = *static_cast<MemoryFile*>(self);
        if (itemSize == 0) return 0;
        const size_t count = std::min(items, (f.size - f.at) / itemSize);
        std::memcpy(out, f.data + f.at, count * itemSize);
        f.at += count * itemSize;
        return count;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto& f = *static_cast<MemoryFile*>(self);
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f.at)
                                                      : static_cast<ogg_int64_t>(f.size);
        const ogg_int64_t to = base + offset;
        if (to < 0 || to > static_cast<ogg_int64_t>(f.size)) return -1;
        f.at = static_cast<size_t>(to);
        return 0;
    }
    static long tell(void* self) { return static_cast<long>(static_cast<MemoryFile*>(self)->at); }
};

// Every link of a chained stream must share the first one's rate and channels.
bool sameFormatThroughout(OggVorbis_File& file, int rate, int channels) {
    for (long link = 0; link < ov_streams(&file); ++link) {
        const vorbis_info* info = ov_info(&file, static_cast<int>(link));
        if (!info || info->rate != rate || info->channels != channels) return false;
    }
    return true;
}

bool readAll(OggVorbis_File& file, SoundData& sound) {
    std::vector<int16_t> all;
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total > 0 && total <= (ogg_int64_t{1} << 26))
        all.reserve(static_cast<size_t>(total) * sound.channels);
    char buffer[8192];
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    for (;;) {
        int link = 0;
        const long got = ov_read(&file, buffer, sizeof buffer, bigEndian, 2, 1, &link);
        if (got == 0) break;
        if (got == OV_HOLE) continue; // a damaged page: decoding picks up at the next good one
        if (got < 0) return false;
        const auto* samples = reinterpret_cast<const int16_t*>(buffer);
        all.insert(all.end(), samples, samples + got / 2);
    }
    sound.frames = all.size() / static_cast<size_t>(sound.channels);
    all.resize(sound.frames * static_cast<size_t>(sound.channels));
    all.shrink_to_fit();
    sound.keep(std::move(all));
    return true;
}

std::optional<SoundData> decodeOgg(const unsigned char* data, size_t size) {
    MemoryFile source{data, size, 0};
    const ov_callbacks callbacks{&MemoryFile::read, &MemoryFile::seek, nullptr, &MemoryFile::tell};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return std::nullopt;
    const std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> opened(&file, &ov_clear);
    const vorbis_info* info = ov_info(&file, 0);
    if (!info || info->rate > INT_MAX || !usable(static_cast<int>(info->rate), info->channels))
        return std::nullopt;
    SoundData sound;
    sound.rate = static_cast<int>(info->rate);
    sound.channels = info->channels;
    if (!sameFormatThroughout(file, sound.rate, sound.channels) || !readAll(file, sound)) return std::nullopt;
    return sound;
}

} // namespace

void SoundData::keep(std::vector<int16_t> samples) {
    if (samples.empty()) return samples_.reset();
    auto held = std::make_shared<const std::vector<int16_t>>(std::move(samples));
    samples_ = std::shared_ptr<const int16_t>(held, held->data());
}

std::optional<SoundData> SoundData::decode(const unsigned char* data, size_t size) {
    if (!data || size > static_cast<size_t>(INT_MAX)) return std::nullopt;
    if (isWav(data, size)) return chunksFit(data, size) ? decodeWav(data, size) : std::nullopt;
    if (isOgg(data, size)) return decodeOgg(data, size);
    return std::nullopt;
}

} // namespace native

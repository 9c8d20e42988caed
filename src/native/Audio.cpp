// Audio decoding and output, and the audio entry points.
#include "native/Audio.hpp"

#include "native/Guard.hpp"
#include "native/Immortal.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace native {
namespace {

constexpr int kChannels = 64;
constexpr int kFrequency = 44100, kOutputChannels = 2, kChunkFrames = 1024;

bool isWav(const unsigned char* d, size_t n) {
    return n >= 12 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WAVE", 4) == 0;
}
bool isOgg(const unsigned char* d, size_t n) { return n >= 4 && std::memcmp(d, "OggS", 4) == 0; }

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// SDL_mixer does not tell which device it opened; it is the only one this module opens, so the
// one whose status is not "stopped".
SDL_AudioDeviceID openedDevice() {
    for (SDL_AudioDeviceID id = 1; id <= 32; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}

Uint8 sideVolume(double pan) { return static_cast<Uint8>(std::lround(255.0 * (1.0 - std::clamp(pan, 0.0, 1.0)))); }

} // namespace

AudioOutput& AudioOutput::instance() {
    static Immortal<AudioOutput> output;
    return output.get();
}

bool AudioOutput::ready() {
    if (!tried_) {
        tried_ = true;
        open_ = open();
    }
    return open_;
}

bool AudioOutput::open() {
    // A cut-off WAV is refused rather than played short.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    if (!openDevice()) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice()) return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    busy_.assign(kChannels, 0);
    Mix_ChannelFinished(&AudioOutput::channelFinished);
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    device_ = openedDevice();
    if (paused_) setPaused(true);
    return true;
}

// The whole device is paused rather than each channel, so that a voice started while paused
// cannot be mixed before it is paused too, and nothing mixes until the resume.
void AudioOutput::setPaused(bool paused) {
    if (device_ != 0)
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    else if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void SDLCALL AudioOutput::channelFinished(int channel) {
    AudioOutput& output = instance();
    const std::lock_guard<std::mutex> lock(output.mutex_);
    output.finished_.push_back(channel);
}

std::vector<int> AudioOutput::takeFinished() {
    std::vector<int> taken;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        taken.swap(finished_);
    }
    for (int channel : taken)
        if (channel >= 0 && channel < static_cast<int>(busy_.size())) busy_[static_cast<size_t>(channel)] = 0;
    return taken;
}

std::unique_ptr<lime_audio> AudioOutput::decode(const unsigned char* data, size_t size) {
    if (!data || size > static_cast<size_t>(INT_MAX) || !(isWav(data, size) || isOgg(data, size)) || !ready()) return nullptr;
    ChunkPtr chunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1));
    if (!chunk) return nullptr;
    // The mixer converts into a buffer sized for the worst case, several times the sound: keep
    // only the sound (Mix_FreeChunk frees it with SDL_free).
    if (chunk->allocated && chunk->alen > 0)
        if (void* tight = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(tight);
    const double bytesPerMs = frequency_ * channels_ * (SDL_AUDIO_BITSIZE(format_) / 8) / 1000.0;
    const double duration = bytesPerMs > 0 ? chunk->alen / bytesPerMs : 0.0;
    return std::make_unique<lime_audio>(std::move(chunk), duration);
}

int AudioOutput::freeChannel() const {
    const auto free = std::find(busy_.begin(), busy_.end(), 0);
    return free == busy_.end() ? -1 : static_cast<int>(free - busy_.begin());
}

int AudioOutput::play(const lime_audio& audio, int passes, double gain, double pan) {
    const int channel = ready() && audio.chunk ? freeChannel() : -1;
    if (channel < 0) return -1;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME)));
    Mix_SetPanning(channel, sideVolume(pan), sideVolume(-pan));
    if (Mix_PlayChannel(channel, audio.chunk.get(), std::max(passes, 1) - 1) < 0) return -1;
    if (paused_ && device_ == 0) Mix_Pause(channel);
    busy_[static_cast<size_t>(channel)] = 1;
    return channel;
}

void AudioOutput::pauseAll() {
    paused_ = true;
    if (open_) setPaused(true);
}

void AudioOutput::resumeAll() {
    paused_ = false;
    if (open_) setPaused(false);
}

} // namespace native

using native::AudioOutput;

extern "C" {

LIME_EXPORT lime_audio* lime_audio_decode(const unsigned char* data, size_t size) {
    return native::guarded<lime_audio*>(nullptr, [&] { return AudioOutput::instance().decode(data, size).release(); });
}

LIME_EXPORT void lime_audio_free(lime_audio* audio) { std::unique_ptr<lime_audio> owned(audio); }

LIME_EXPORT double lime_audio_duration_ms(lime_audio* audio) { return audio ? audio->durationMs : 0.0; }

LIME_EXPORT int lime_audio_play(lime_audio* audio, int passes, double gain, double pan) {
    return native::guarded(-1, [&] { return audio ? AudioOutput::instance().play(*audio, passes, gain, pan) : -1; });
}

LIME_EXPORT void lime_audio_pause_all(void) { AudioOutput::instance().pauseAll(); }

LIME_EXPORT void lime_audio_resume_all(void) { AudioOutput::instance().resumeAll(); }

} // extern "C"

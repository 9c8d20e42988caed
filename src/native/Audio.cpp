// Audio decoding and output, and the audio entry points.
#include "native/Audio.hpp"

#include "native/Entries.hpp"
#include "native/Immortal.hpp"
#include "native/SdlRuntime.hpp"

#include <algorithm>
#include <cstdlib>

namespace native {
namespace {

// The device in exactly the output format: SDL converts on its side if the hardware differs.
SDL_AudioDeviceID openDevice(SDL_AudioCallback callback, void* user) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = kOutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kBlockFrames;
    wanted.callback = callback;
    wanted.userdata = user;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

// Keeps the mixing callback out; a no-op while no device is open, when nothing mixes.
class DeviceLock final {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }

private:
    SDL_AudioDeviceID device_;
};

} // namespace

AudioOutput& AudioOutput::instance() {
    static Immortal<AudioOutput> output;
    return output.get();
}

bool AudioOutput::ready() {
    if (state_ == State::Closed) startOpening();
    if (state_ == State::Opening) takeOpenedDevice();
    return state_ != State::Failed;
}

// An exception before the opener is on its way (an allocation, a thread that cannot start)
// leaves the output closed, to be tried again at the next use. Without SDL's events, which are
// tried once, it has failed for good.
void AudioOutput::startOpening() {
    finished_.reserve(kChannels);
    // SDL does not lock its hints and subsystem counts: the main thread's share of SDL's set-up
    // is done before the device is opened, and nothing changes them while the opener runs.
    if (!SdlRuntime::instance().eventsReady()) return finishOpening(0);
#ifdef _WIN32
    // SDL's WASAPI driver keeps COM objects of the thread that starts audio: here that thread
    // must be one that lives on.
    opened_ = openDevice(&AudioOutput::fill, this);
    openerDone_.store(true, std::memory_order_release);
    state_ = State::Opening;
    takeOpenedDevice();
#else
    opener_ = std::thread([this] {
        opened_ = openDevice(&AudioOutput::fill, this);
        // SDL frees what it keeps per thread (its error text) only for threads it started.
        SDL_TLSCleanup();
        openerDone_.store(true, std::memory_order_release);
    });
    state_ = State::Opening;
    // A process that ends normally must not unload what the opener is still running in.
    std::atexit([] {
        AudioOutput& output = instance();
        if (output.opener_.joinable()) output.opener_.join();
    });
#endif
}

void AudioOutput::takeOpenedDevice() {
    if (!openerDone_.load(std::memory_order_acquire)) return;
    if (opener_.joinable()) opener_.join();
    SDL_AudioDeviceID device = opened_;
    // Here rather than on the opener, which has ended: hints are set on the main thread only.
    if (device == 0) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        device = openDevice(&AudioOutput::fill, this);
    }
    finishOpening(device);
}

void AudioOutput::finishOpening(SDL_AudioDeviceID device) {
    device_ = device;
    state_ = device != 0 ? State::Open : State::Failed;
    if (device_ != 0) {
        if (!paused_) SDL_PauseAudioDevice(device_, 0); // a new device starts paused
        return;
    }
    // Nothing will ever mix the voices started while opening: they end unheard.
    for (int channel = 0; channel < kChannels; ++channel) {
        Voice& voice = voices_[static_cast<size_t>(channel)];
        if (!voice.active()) continue;
        voice.stop();
        queueFinished(channel);
    }
}

void SDLCALL AudioOutput::fill(void* self, Uint8* stream, int length) {
    auto& output = *static_cast<AudioOutput*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    int frames = length / static_cast<int>(kOutputChannels * sizeof(int16_t));
    while (frames > 0) {
        const int block = std::min(frames, kBlockFrames);
        output.mixBlock(out, block);
        out += block * kOutputChannels;
        frames -= block;
    }
}

// Voices summed in 32 bits, then clamped to 16.
void AudioOutput::mixBlock(int16_t* out, int frames) {
    const size_t samples = static_cast<size_t>(frames) * kOutputChannels;
    std::fill_n(mix_.begin(), samples, 0);
    for (int channel = 0; channel < kChannels; ++channel) {
        Voice& voice = voices_[static_cast<size_t>(channel)];
        if (voice.active() && !voice.mix(mix_.data(), frames, scratch_)) queueFinished(channel);
    }
    for (size_t i = 0; i < samples; ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(mix_[i], INT16_MIN, INT16_MAX));
}

// With the device locked, or on the audio thread, which holds it locked.
void AudioOutput::queueFinished(int channel) { finished_.push_back(channel); }

std::vector<int> AudioOutput::takeFinished() {
    if (state_ == State::Opening) takeOpenedDevice();
    std::vector<int> taken;
    {
        const DeviceLock lock(device_);
        if (finished_.empty()) return taken;
        taken.swap(finished_);
        finished_.reserve(kChannels); // here, so that queueFinished never allocates
    }
    // Idle and not yet free: the audio thread no longer reads them.
    for (int channel : taken) voices_[static_cast<size_t>(channel)].release();
    for (int channel : taken) busy_[static_cast<size_t>(channel)] = false;
    return taken;
}

std::unique_ptr<lime_audio> AudioOutput::decode(const unsigned char* data, size_t size) {
    ready(); // decoding does not need the device, but a sound is loaded to be played
    std::optional<SoundData> sound = SoundData::decode(data, size);
    if (!sound) return nullptr;
    return std::make_unique<lime_audio>(std::move(*sound));
}

int AudioOutput::freeChannel() const {
    const auto free = std::find(busy_.begin(), busy_.end(), false);
    return free == busy_.end() ? -1 : static_cast<int>(free - busy_.begin());
}

int AudioOutput::play(const lime_audio& audio, int passes, double gain, double pan) {
    const int channel = ready() ? freeChannel() : -1;
    if (channel < 0) return -1;
    Voice& voice = voices_[static_cast<size_t>(channel)];
    if (!voice.prepare(audio.sound)) return -1; // a free channel's voice is idle: no lock
    const DeviceLock lock(device_);
    voice.start(audio.sound, passes, gain, pan);
    busy_[static_cast<size_t>(channel)] = true;
    return channel;
}

void AudioOutput::stopVoicesOf(const SoundData& sound) {
    if (state_ == State::Closed) return;
    const DeviceLock lock(device_);
    for (int channel = 0; channel < kChannels; ++channel) {
        Voice& voice = voices_[static_cast<size_t>(channel)];
        if (voice.sound() != &sound) continue;
        voice.stop();
        queueFinished(channel);
    }
}

// The whole device is paused rather than each voice, so that a voice started while paused
// cannot be mixed before the resume.
void AudioOutput::pauseAll() {
    paused_ = true;
    if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

void AudioOutput::resumeAll() {
    paused_ = false;
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

} // namespace native

lime_audio::~lime_audio() { native::AudioOutput::instance().stopVoicesOf(sound); }

namespace native::entry {

lime_audio* lime_audio_decode(const unsigned char* data, size_t size) {
    return AudioOutput::instance().decode(data, size).release();
}

void lime_audio_free(lime_audio* audio) { std::unique_ptr<lime_audio> owned(audio); }

double lime_audio_duration_ms(lime_audio* audio) { return audio ? audio->sound.durationMs() : 0.0; }

int lime_audio_play(lime_audio* audio, int passes, double gain, double pan) {
    return audio ? AudioOutput::instance().play(*audio, passes, gain, pan) : -1;
}

void lime_audio_pause_all(void) { AudioOutput::instance().pauseAll(); }

void lime_audio_resume_all(void) { AudioOutput::instance().resumeAll(); }

} // namespace native::entry

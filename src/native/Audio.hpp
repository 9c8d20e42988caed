// Sound on SDL's own audio: decoded sounds (struct lime_audio of the C ABI) and the output that
// mixes them on 64 channels. The device opens on first use, on a thread of its own outside
// Windows, and on SDL's "dummy" driver when no real one opens; voices started meanwhile wait on
// their channels. A channel is not reused until its completion has been taken (takeFinished).
// pauseAll holds the whole output: nothing is mixed, voices keep their places. Main thread only,
// except the opening thread and the mixing callback, which runs on SDL's audio thread with the
// device locked: that lock guards the voices and the completions. Why: docs/design-notes.md.
#pragma once

#include "native/SoundData.hpp"
#include "native/Voice.hpp"
#include "native/api.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

struct lime_audio final {
    explicit lime_audio(native::SoundData decoded) : sound(std::move(decoded)) {}
    lime_audio(const lime_audio&) = delete;
    lime_audio& operator=(const lime_audio&) = delete;
    ~lime_audio(); // stops its voices, which then report completion

    const native::SoundData sound;
};

namespace native {

class AudioOutput final {
public:
    // Twice the display layer's limit of 32 playing sounds: a guard of the module for any caller.
    static constexpr int kChannels = 64;

    static AudioOutput& instance();

    // NULL unless the data is a complete WAV or an Ogg Vorbis stream that decodes.
    std::unique_ptr<lime_audio> decode(const unsigned char* data, size_t size);
    // The channel of the new voice, or -1 when nothing plays.
    int play(const lime_audio& audio, int passes, double gain, double pan);
    // Ends every voice of the sound, before it goes.
    void stopVoicesOf(const SoundData& sound);
    void pauseAll();
    void resumeAll();
    // Channels whose voices ended since the last call; they become free for new voices.
    std::vector<int> takeFinished();

private:
    enum class State { Closed, Opening, Open, Failed };

    // True while voices can be started: the device is open, or opening.
    bool ready();
    void startOpening();
    void takeOpenedDevice();
    void finishOpening(SDL_AudioDeviceID device);
    int freeChannel() const;
    void queueFinished(int channel);
    static void SDLCALL fill(void* self, Uint8* stream, int length);
    void mixBlock(int16_t* out, int frames);

    // Under the device's lock: filled on the audio thread, with room for every channel.
    std::vector<int> finished_;
    std::array<bool, kChannels> busy_{}; // playing, or finished but not yet taken
    State state_ = State::Closed;
    bool paused_ = false;
    SDL_AudioDeviceID device_ = 0; // 0 until open: locking it is then a no-op, and nothing mixes

    std::thread opener_;
    SDL_AudioDeviceID opened_ = 0; // the opener's result, written before openerDone_
    std::atomic<bool> openerDone_{false};

    // The audio thread's, and the main thread's with the device locked (an idle voice's
    // conversion is the main thread's alone).
    std::array<Voice, kChannels> voices_;
    std::array<int32_t, kBlockFrames * kOutputChannels> mix_{};
    VoiceScratch scratch_{};
};

} // namespace native

// Sound through SDL_mixer: decoded sounds (struct lime_audio of the C ABI) and the output that
// plays them on 64 mixer channels. The device opens on first use, on SDL's "dummy" driver when no
// real one opens, so decoding and playing work headless. A channel is not reused until its
// completion has been taken (takeFinished), so a report never names a newer voice. pauseAll
// holds the whole output device: nothing is mixed, voices keep their places, the output is silent.
// Main thread only, except the mixer's completion callback, which only queues.
#pragma once

#include "native/api.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <mutex>
#include <vector>

namespace native {

struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;

} // namespace native

struct lime_audio final {
    lime_audio(native::ChunkPtr chunk, double durationMs) : chunk(std::move(chunk)), durationMs(durationMs) {}

    native::ChunkPtr chunk; // freeing it stops its voices, which then report completion
    const double durationMs;
};

namespace native {

class AudioOutput final {
public:
    static AudioOutput& instance();

    // NULL unless the data is a complete WAV or an OGG that decodes.
    std::unique_ptr<lime_audio> decode(const unsigned char* data, size_t size);
    // The channel of the new voice, or -1 when nothing plays.
    int play(const lime_audio& audio, int passes, double gain, double pan);
    void pauseAll();
    void resumeAll();
    // Channels whose voices ended since the last call; they become free for new voices.
    std::vector<int> takeFinished();

private:
    bool ready();
    bool open();
    int freeChannel() const;
    void setPaused(bool paused);
    static void SDLCALL channelFinished(int channel);

    std::mutex mutex_;
    std::vector<int> finished_; // guarded by mutex_: filled on the audio thread
    std::vector<char> busy_;    // playing, or finished but not yet taken
    bool tried_ = false, open_ = false, paused_ = false;
    int frequency_ = 0, channels_ = 0;
    Uint16 format_ = 0;
    SDL_AudioDeviceID device_ = 0; // 0 when it could not be found: channels are paused instead
};

} // namespace native

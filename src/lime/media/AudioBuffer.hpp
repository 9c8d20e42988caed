// lime.media.AudioBuffer: decoded audio data (WAV or OGG) held by the native module. Owns the
// native handle and frees it with the buffer; shared by every sound made on it. Main thread only.
#pragma once

#include "runtime/Object.hpp"

#include <memory>
#include <string>
#include <string_view>

struct lime_audio; // the native module's decoded sound, opaque here

namespace lime::media {

class AudioBuffer final : public runtime::Object {
public:
    // An empty buffer: no audio data.
    AudioBuffer() = default;
    std::string className() const override { return "lime.media.AudioBuffer"; }

    // nullptr when the bytes do not decode.
    static std::shared_ptr<AudioBuffer> fromBytes(std::string_view bytes);
    // nullptr when the file is missing, empty, unreadable or does not decode.
    static std::shared_ptr<AudioBuffer> fromFile(const std::string& path);

    lime_audio* handle() const { return handle_.get(); }
    // Length of one pass in milliseconds; 0 without audio data.
    double durationMs() const;

private:
    struct HandleFree {
        void operator()(lime_audio* audio) const;
    };
    std::unique_ptr<lime_audio, HandleFree> handle_;
};

} // namespace lime::media

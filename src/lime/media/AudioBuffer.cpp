/*
 * Wraps a native decoded-audio handle. fromFile reads the file's bytes and fromBytes decodes them,
 * and the unique_ptr's deleter frees the handle along with the buffer.
 */
#include "lime/media/AudioBuffer.hpp"

#include "lime/system/NativeApi.hpp"
#include "lime/utils/FileReader.hpp"

namespace lime::media {

using system::native;

void AudioBuffer::HandleFree::operator()(lime_audio* audio) const { native().lime_audio_free(audio); }

std::shared_ptr<AudioBuffer> AudioBuffer::fromBytes(std::string_view bytes) {
    // Empty input never reaches the decoder, and a null handle from the decoder also gives
    // nullptr, so a buffer returned here always holds audio.
    if (bytes.empty()) return nullptr;
    lime_audio* audio =
        native().lime_audio_decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (!audio) return nullptr;
    auto buffer = std::make_shared<AudioBuffer>();
    buffer->handle_.reset(audio);
    return buffer;
}

std::shared_ptr<AudioBuffer> AudioBuffer::fromFile(const std::string& path) {
    const auto bytes = utils::readFile(path);
    return bytes ? fromBytes(*bytes) : nullptr;
}

double AudioBuffer::durationMs() const {
    return handle_ ? native().lime_audio_duration_ms(handle_.get()) : 0;
}

} // namespace lime::media

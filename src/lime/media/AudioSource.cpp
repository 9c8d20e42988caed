/*
 * Holds a shared buffer and forwards each play to the native mixer, returning its channel number.
 */
#include "lime/media/AudioSource.hpp"

#include "lime/system/NativeApi.hpp"

namespace lime::media {

AudioSource::AudioSource(std::shared_ptr<const AudioBuffer> buffer) : buffer_(std::move(buffer)) {}

int AudioSource::play(int passes, double gain, double pan) const {
    // A null buffer, or one without a handle, returns -1 without calling the native module.
    if (!buffer_ || !buffer_->handle()) return -1;
    return system::native().lime_audio_play(buffer_->handle(), passes, gain, pan);
}

} // namespace lime::media

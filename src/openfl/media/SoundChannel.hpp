// openfl.media.SoundChannel: one playing sound. Dispatches "soundComplete" when the native module
// reports that its last pass has finished; it then leaves the mixer's active channels.
#pragma once

#include "openfl/events/EventDispatcher.hpp"
#include "openfl/media/SoundTransform.hpp"

namespace openfl::media {

class SoundChannel final : public events::EventDispatcher {
public:
    SoundChannel(int nativeChannel, SoundTransform transform)
        : nativeChannel_(nativeChannel), soundTransform_(transform) {}
    std::string className() const override { return "openfl.media.SoundChannel"; }

    // The native module's channel number.
    int nativeChannel() const { return nativeChannel_; }
    const SoundTransform& soundTransform() const { return soundTransform_; }
    bool playing() const { return playing_; }

    // Called by SoundMixer when the channel's last pass has finished.
    void complete();

private:
    int nativeChannel_;
    SoundTransform soundTransform_;
    bool playing_ = true;
};

} // namespace openfl::media

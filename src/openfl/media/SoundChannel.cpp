#include "openfl/media/SoundChannel.hpp"

namespace openfl::media {

// The playing_ guard means a second completion dispatches nothing.
void SoundChannel::complete() {
    if (!playing_) return;
    playing_ = false;
    events::Event event(events::Event::SOUND_COMPLETE);
    dispatchEvent(event);
}

} // namespace openfl::media

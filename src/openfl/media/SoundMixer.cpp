/*
 * Keeps the global transform and the active channels in the shared layer state. Adding a channel
 * makes sure the mixer hears the current application's sound completions. Each completion is
 * routed to the matching active channel, which is removed from the active list before it
 * dispatches its event.
 */
#include "openfl/media/SoundMixer.hpp"

#include "lime/app/Application.hpp"
#include "openfl/LayerState.hpp"

#include <algorithm>
#include <vector>

namespace openfl::media {

namespace {
using MixerState = LayerState::Mixer;

MixerState& state() { return LayerState::instance().mixer; }

void listenToCurrentApplication() {
    lime::app::Application* app = lime::app::Application::current();
    MixerState& mixer = state();
    // Subscribes again only when the application has changed or the earlier token has expired;
    // with no current application, nothing is heard.
    if (!app || (mixer.listening == app && !mixer.listenToken.expired())) return;
    mixer.listening = app;
    mixer.listenToken = app->onSoundComplete.add([](int channel) { SoundMixer::channelComplete(channel); });
}
} // namespace

SoundTransform& SoundMixer::soundTransform() { return state().transform; }

size_t SoundMixer::activeChannels() { return state().active.size(); }

void SoundMixer::addChannel(std::shared_ptr<SoundChannel> channel) {
    listenToCurrentApplication();
    state().active.push_back(std::move(channel));
}

void SoundMixer::channelComplete(int nativeChannel) {
    auto& active = state().active;
    // Finds the first channel with that native number; a number with no match is ignored.
    auto it = std::find_if(active.begin(), active.end(),
                           [&](const auto& c) { return c->nativeChannel() == nativeChannel; });
    if (it == active.end()) return;
    // Kept alive through its listeners, which may start new sounds.
    const std::shared_ptr<SoundChannel> finished = *it;
    // Erased before complete() runs, so a listener that plays another sound finds this slot free.
    active.erase(it);
    finished->complete();
}

void SoundMixer::reset() { state().active.clear(); }

} // namespace openfl::media

/*
 * Holds the openfl layer's process-wide state in one instance. reset returns its mixer, fonts and
 * asset cache to their starting state, then resets the lime layer. leftovers adds counts of live
 * stages and running timers to the lime layer's list.
 */
#include "openfl/LayerState.hpp"

#include "lime/LayerState.hpp"
#include "openfl/text/Font.hpp"

namespace openfl {

namespace {
// Writes "1 live stage" or "3 live stages"; a count of zero adds nothing.
void count(std::vector<std::string>& out, size_t n, const char* one, const char* many) {
    if (n > 0) out.push_back(std::to_string(n) + " " + (n == 1 ? one : many));
}
} // namespace

LayerState& LayerState::instance() {
    static LayerState state;
    return state;
}

void LayerState::reset() {
    LayerState& s = instance();
    s.mixer = Mixer();
    s.registeredFonts = {};
    s.openedFonts.clear();
    s.assetCache.clear();
    s.assetCache.enabled = true;
    lime::LayerState::reset();
}

std::vector<std::string> LayerState::leftovers() {
    const LayerState& s = instance();
    std::vector<std::string> out = lime::LayerState::leftovers();
    count(out, s.liveStages.size(), "live stage", "live stages");
    count(out, s.runningTimers.size(), "running timer", "running timers");
    return out;
}

} // namespace openfl

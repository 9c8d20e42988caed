// openfl.media.SoundTransform: the volume (0 to 1) and pan (-1 left to 1 right) of a sound, and
// the four channel-mixing factors, which are kept but not applied by the mixer.
#pragma once

#include "runtime/Object.hpp"

namespace openfl::media {

class SoundTransform final : public runtime::Object {
public:
    explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}
    std::string className() const override { return "openfl.media.SoundTransform"; }

    double volume;
    double pan;
    double leftToLeft = 0;
    double leftToRight = 0;
    double rightToLeft = 0;
    double rightToRight = 0;
};

} // namespace openfl::media

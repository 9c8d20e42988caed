// openfl.media.SoundTransform: the volume (0 to 1) and pan (-1 left to 1 right) of a sound.
#pragma once

#include "runtime/Object.hpp"

namespace openfl::media {

class SoundTransform final : public runtime::Object {
public:
    explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}
    std::string className() const override { return "openfl.media.SoundTransform"; }

    double volume;
    double pan;
};

} // namespace openfl::media

// openfl.Lib: access to the running content's root clip.
#pragma once

#include "openfl/display/Stage.hpp"

namespace openfl {

class Lib {
public:
    // The root clip of the current stage (Stage::current()), or null when there is no stage.
    static display::MovieClipPtr current() {
        display::Stage* stage = display::Stage::current();
        return stage ? stage->rootClip() : nullptr;
    }
};

} // namespace openfl

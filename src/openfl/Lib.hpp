// openfl.Lib: the display layer's root clip, current(). Each stage makes its own root clip and
// holds it as its first child; current() is the current stage's, and before any stage exists a
// clip of its own (made on first use) so that the root clip always exists. Main thread only.
#pragma once

#include "openfl/display/MovieClip.hpp"

namespace openfl {

class Lib {
public:
    Lib() = delete;
    static const display::MovieClipPtr& current();
};

} // namespace openfl

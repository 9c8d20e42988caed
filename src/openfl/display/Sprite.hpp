// openfl.display.Sprite: a container that takes the mouse; the base of the program's scenes.
#pragma once

#include "openfl/display/DisplayObjectContainer.hpp"

namespace openfl::display {

class Sprite : public DisplayObjectContainer {
public:
    std::string className() const override { return "openfl.display.Sprite"; }
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace openfl::display

// Main: the game's root display object. Made only as a DocumentClass, which puts it in its
// container before setUp() builds the scene, so that the set-up finds the stage and its window.
#pragma once

#include "openfl/display/Sprite.hpp"
#include "runtime/ClassRegistry.hpp"

class Main : public openfl::display::Sprite {
public:
    Main() = default;
    std::string className() const override { return "Main"; }

    static runtime::ClassInfo classInfo();

protected:
    // The game's set-up: runs once, with the object already on the stage.
    void setUp();
};

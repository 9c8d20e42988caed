// openfl.display.InteractiveObject: a display object that can take the mouse.
#pragma once

#include "openfl/display/DisplayObject.hpp"

namespace openfl::display {

class InteractiveObject : public DisplayObject {
public:
    std::string className() const override { return "openfl.display.InteractiveObject"; }
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    // Whether the pointer shows a hand over this object (buttons say yes).
    virtual bool showsHandCursor() const { return false; }

private:
    bool mouseEnabled_ = true;
};

} // namespace openfl::display

// openfl.display.DisplayObjectContainer: holds children, drawn first-added first; the last one
// lies on top and is tried first for mouse hits.
#pragma once

#include "openfl/display/InteractiveObject.hpp"

#include <vector>

namespace openfl::display {

class DisplayObjectContainer : public InteractiveObject {
public:
    DisplayObjectContainer() = default;
    // Children that outlive the container lose their links to it.
    ~DisplayObjectContainer() override;
    std::string className() const override { return "openfl.display.DisplayObjectContainer"; }

    // Puts the child on top, taking it first from any parent it has; dispatches "added" and,
    // when this container is on a stage, "addedToStage" on the child and its descendants.
    // Returns the child. Adding this container or one of its ancestors throws.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    DisplayObjectPtr removeChild(const DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    // nullptr for an index out of range (no error).
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    bool contains(const DisplayObject* child) const;

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    void render(lime::graphics::Renderer& renderer, const geom::Matrix& world, double alpha) override;
    geom::Rectangle childrenBounds(const DisplayObject* space) const;

protected:
    DisplayObject* hitTestLocal(double localX, double localY) override;
    void setStageRecursive(Stage* stage) override;

private:
    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
};

using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

} // namespace openfl::display

// openfl.display.DisplayObject: a node of the display list with position, rotation (degrees
// about its own origin, clockwise, stored as written), scale, alpha, visibility and a name.
// Ownership: a container holds its children by shared_ptr; parent and stage are raw back-links
// that the container keeps right. Display objects are always made with std::make_shared.
#pragma once

#include "openfl/events/EventDispatcher.hpp"
#include "openfl/geom/Matrix.hpp"
#include "openfl/geom/Rectangle.hpp"

#include <memory>
#include <string>

namespace lime::graphics {
class Renderer;
}

namespace openfl::display {

class DisplayObjectContainer;
class Stage;

class DisplayObject : public events::EventDispatcher {
public:
    DisplayObject() = default;
    std::string className() const override { return "openfl.display.DisplayObject"; }

    double x() const { return x_; }
    void setX(double v) { x_ = v; }
    double y() const { return y_; }
    void setY(double v) { y_ = v; }
    double rotation() const { return rotation_; }
    void setRotation(double degrees) { rotation_ = degrees; }
    double scaleX() const { return scaleX_; }
    void setScaleX(double v) { scaleX_ = v; }
    double scaleY() const { return scaleY_; }
    void setScaleY(double v) { scaleY_ = v; }
    double alpha() const { return alpha_; }
    void setAlpha(double v) { alpha_ = v; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const { return stage_; }

    // The bounding box of the content in the parent's coordinates, rotation and scale included.
    virtual double width() const;
    virtual double height() const;
    // Sets the size by scaling (text fields override to set their own box).
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // Position, rotation and scale as one transform into the parent's coordinates.
    geom::Matrix localTransform() const;
    // Into the stage's coordinates.
    geom::Matrix worldTransform() const;
    // The content's bounds in the coordinates of `space` (nullptr: the stage's).
    geom::Rectangle getBounds(const DisplayObject* space) const;

    // This object's own content (a bitmap's pixels, a field's box) in its own coordinates;
    // containers add their children in getBounds.
    virtual geom::Rectangle contentBounds() const { return {}; }
    // The topmost object under the stage point (x, y): this object or one of its descendants, or
    // nullptr. Invisible objects and their children take no hits. The caller maps the result
    // to the object that takes the mouse (the nearest interactive one).
    DisplayObject* hitTestPoint(double stageX, double stageY);
    // The same for a point in the parent's coordinates.
    DisplayObject* hitTestInParent(double parentX, double parentY);
    // Draws this object's own content; containers then draw their children in order. world:
    // this object's coordinates to window pixels.
    virtual void render(lime::graphics::Renderer& renderer, const geom::Matrix& world, double alpha);

    // Dispatches along the display path: capture from the stage down, at the target, then
    // bubbling up when the event bubbles.
    bool dispatchEvent(events::Event& event) override;
    using events::EventDispatcher::dispatchEvent;

    // For containers only: set when the object joins or leaves one.
    void setParentLinks(DisplayObjectContainer* parent, Stage* stage);

protected:
    // The hit for a point in this object's own coordinates (containers try their children).
    virtual DisplayObject* hitTestLocal(double localX, double localY);
    // Whether the point (own coordinates) lies on this object's own content (not its children).
    virtual bool hitsContent(double localX, double localY) const;
    // Propagates a stage change to children (containers override).
    virtual void setStageRecursive(Stage* stage);

private:
    double x_ = 0, y_ = 0, rotation_ = 0, scaleX_ = 1, scaleY_ = 1, alpha_ = 1;
    bool visible_ = true;
    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

} // namespace openfl::display

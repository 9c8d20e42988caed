/*
 * Derives transforms, bounds and hits from each object's position, rotation and scale, and
 * dispatches events along the display path. localTransform maps own coordinates into the parent's,
 * and worldTransform composes these up the parent chain. getBounds, width, setWidth and the hit
 * tests are all built on these two transforms. Containers add their children through
 * childrenBounds and by overriding hitTestLocal.
 */
#include "openfl/display/DisplayObject.hpp"

#include "openfl/display/DisplayObjectContainer.hpp"

#include <cmath>
#include <numbers>
#include <vector>

namespace openfl::display {

// Measured in the parent's space, so rotation and scale count: 100×50 content rotated 90 degrees
// reads 50 wide.
double DisplayObject::width() const { return getBounds(parent_).width; }
double DisplayObject::height() const { return getBounds(parent_).height; }

// Scales so that the unrotated content (children included) takes the size.
void DisplayObject::setWidth(double w) {
    // Own-space bounds leave out this object's scale, so the new scale is w over the unscaled
    // width: 100-wide content set to 250 gets scaleX 2.5. Empty content leaves the scale
    // unchanged.
    geom::Rectangle own = getBounds(this);
    if (own.width > 0) scaleX_ = w / own.width;
}
void DisplayObject::setHeight(double h) {
    geom::Rectangle own = getBounds(this);
    if (own.height > 0) scaleY_ = h / own.height;
}

geom::Matrix DisplayObject::localTransform() const {
    // Degrees to radians; the matrix applies scale first, then rotation, then the translation (x,
    // y).
    const double r = rotation_ * std::numbers::pi / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    return {cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x_, y_};
}

geom::Matrix DisplayObject::worldTransform() const {
    geom::Matrix m = localTransform();
    // Each parent multiplies on the left, nearest first, so the outermost ancestor's transform is
    // applied last.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

namespace {
geom::Rectangle transformRect(const geom::Rectangle& r, const geom::Matrix& m) {
    // Empty content stays empty and does not become a point at the transformed origin.
    if (r.isEmpty()) return {};
    // All four corners are mapped, since rotation can move any of them to an extreme, and the
    // axis-aligned box around them is returned.
    double xs[4], ys[4];
    m.apply(r.x, r.y, xs[0], ys[0]);
    m.apply(r.x + r.width, r.y, xs[1], ys[1]);
    m.apply(r.x, r.y + r.height, xs[2], ys[2]);
    m.apply(r.x + r.width, r.y + r.height, xs[3], ys[3]);
    double l = xs[0], t = ys[0], rt = xs[0], b = ys[0];
    for (int i = 1; i < 4; ++i) {
        l = std::min(l, xs[i]);
        rt = std::max(rt, xs[i]);
        t = std::min(t, ys[i]);
        b = std::max(b, ys[i]);
    }
    return {l, t, rt - l, b - t};
}
} // namespace

geom::Rectangle DisplayObject::getBounds(const DisplayObject* space) const {
    // From own coordinates to the target space: world of this, then inverse world of space.
    geom::Matrix toSpace = worldTransform();
    // The inverse of the space's world transform brings stage coordinates into that space, so
    // getBounds(this) reduces to the identity transform.
    if (space) toSpace = space->worldTransform().inverted() * toSpace;
    geom::Rectangle bounds = transformRect(contentBounds(), toSpace);
    if (auto* container = dynamic_cast<const DisplayObjectContainer*>(this))
        bounds = bounds.united(container->childrenBounds(space));
    return bounds;
}

bool DisplayObject::hitsContent(double localX, double localY) const {
    return contentBounds().contains(localX, localY);
}

DisplayObject* DisplayObject::hitTestPoint(double stageX, double stageY) {
    double px = stageX, py = stageY;
    // Without a parent, the stage point is already in parent coordinates; otherwise it is mapped
    // back through the parent's inverted world transform.
    if (parent_) parent_->worldTransform().inverted().apply(stageX, stageY, px, py);
    return hitTestInParent(px, py);
}

DisplayObject* DisplayObject::hitTestInParent(double parentX, double parentY) {
    // An invisible object ends the test here, so its children are never tried.
    if (!visible_) return nullptr;
    double lx, ly;
    localTransform().inverted().apply(parentX, parentY, lx, ly);
    return hitTestLocal(lx, ly);
}

DisplayObject* DisplayObject::hitTestLocal(double localX, double localY) {
    return hitsContent(localX, localY) ? this : nullptr;
}

void DisplayObject::render(lime::graphics::Renderer&, const geom::Matrix&, double) {}

bool DisplayObject::dispatchEvent(events::Event& event) {
    // The path from the stage (or the topmost ancestor) down to the target's parent, fixed when
    // the dispatch starts and kept alive through listeners that change the tree.
    std::vector<DisplayObject*> ancestors;
    // keep holds owning references to the ancestors for the whole dispatch, so a listener that
    // detaches a container does not free it mid-walk. An ancestor not owned by a shared_ptr is
    // still walked but not kept.
    std::vector<std::shared_ptr<runtime::Object>> keep;
    for (DisplayObjectContainer* p = parent_; p; p = p->parent()) {
        ancestors.push_back(p);
        if (auto strong = p->weak_from_this().lock()) keep.push_back(std::move(strong));
    }

    using events::EventPhase;
    // Capture runs from the outermost ancestor down, the reverse of the list, checking before each
    // step whether a listener stopped propagation.
    for (auto it = ancestors.rbegin(); it != ancestors.rend() && !event.propagationStopped(); ++it) {
        event.setDispatchState(EventPhase::Capturing, this, *it);
        (*it)->invokeListeners(event);
    }
    // The target's own listeners run unless capture stopped the event.
    if (!event.propagationStopped()) {
        event.setDispatchState(EventPhase::AtTarget, this, this);
        invokeListeners(event);
    }
    // Bubbling visits the same ancestors, nearest first; changes to the tree made during dispatch
    // do not alter this path.
    if (event.bubbles())
        for (DisplayObject* p : ancestors) {
            if (event.propagationStopped()) break;
            event.setDispatchState(EventPhase::Bubbling, this, p);
            p->invokeListeners(event);
        }
    // True unless a listener called preventDefault.
    return !event.isDefaultPrevented();
}

void DisplayObject::setParentLinks(DisplayObjectContainer* parent, Stage* stage) {
    parent_ = parent;
    // Goes through the virtual setStageRecursive, so containers pass the stage on to their
    // children.
    setStageRecursive(stage);
}

void DisplayObject::setStageRecursive(Stage* stage) { stage_ = stage; }

} // namespace openfl::display

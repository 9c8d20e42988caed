/*
 * Keeps an ordered list of shared child pointers: index 0 is drawn first, and the last entry is on
 * top and is tried first for hits. addChildAt and removeChildAt keep that list in step with each
 * child's parent and stage links. Adding first takes the child from its old parent through
 * removeChild, then inserts it, links it, and dispatches "added" and, when on a stage,
 * "addedToStage" down its subtree. Removal dispatches the matching events before it unlinks the
 * child. Rendering walks a copy of the list in order, and setStageRecursive passes a new stage on
 * to each child's links.
 */
#include "openfl/display/DisplayObjectContainer.hpp"

#include "runtime/Error.hpp"

#include <algorithm>

namespace openfl::display {

namespace {
// Thrown by addChildAt when the new child is a container that already holds this one, directly or
// further down.
constexpr const char* kErrorChildCycle = "Error #2150: An object cannot be added as a child to one of it's "
                                         "children (or children's children, etc.).";

// The event is never cancelable; the caller picks bubbling: "added"/"removed" bubble, the stage
// events do not.
void dispatchSimple(DisplayObject& target, const char* type, bool bubbles) {
    events::Event e(type, bubbles, false);
    target.dispatchEvent(e);
}
// "addedToStage"/"removedFromStage" go to the object and every descendant.
void dispatchStageChange(DisplayObject& target, const char* type) {
    // The object gets the event before its children, so its listeners run before any descendant's.
    dispatchSimple(target, type, false);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&target))
        for (int i = 0; i < c->numChildren(); ++i)
            if (auto child = c->getChildAt(i)) dispatchStageChange(*child, type);
}
} // namespace

// Index numChildren() is one past the end, so the child goes last, on top.
DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    return addChildAt(std::move(child), numChildren());
}

// Only children whose parent is still this container are unlinked; a child already re-parented
// keeps its new links.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_)
        if (c->parent() == this) c->setParentLinks(nullptr, nullptr);
}

// A null child is returned unchanged, with no events.
DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child) return child;
    // contains walks up from this container, so the check is true when the child is this container
    // or any ancestor. Example: A holds B, and B->addChildAt(A, 0) throws.
    if (auto* asContainer = dynamic_cast<const DisplayObjectContainer*>(child.get());
        asContainer && asContainer->contains(this))
        runtime::throwError(kErrorChildCycle);
    // Re-adding to the same parent shrinks the list first, so the index is capped to the new
    // count. Example: with three children, moving the first to index 3 gives 2 after removal, so
    // it lands last.
    if (DisplayObjectContainer* old = child->parent()) {
        old->removeChild(child.get());
        index = std::min(index, numChildren());
    }
    // A negative index becomes 0, and one past the end appends.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    // Links are set before the events, so listeners already see the new parent and stage.
    child->setParentLinks(this, stage());
    dispatchSimple(*child, events::Event::ADDED, true);
    if (stage()) dispatchStageChange(*child, events::Event::ADDED_TO_STAGE);
    return child;
}

// An unknown child gives -1, which removeChildAt rejects by returning null.
DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child) {
    return removeChildAt(getChildIndex(child));
}

// An index out of range returns null and dispatches nothing.
DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // The copied pointer keeps the child alive even if a listener drops it from the list.
    DisplayObjectPtr child = children_[static_cast<size_t>(index)];
    // The events run while the child is still listed and linked, so listeners can still reach its
    // parent.
    dispatchSimple(*child, events::Event::REMOVED, true);
    if (stage()) dispatchStageChange(*child, events::Event::REMOVED_FROM_STAGE);
    // A listener may have moved the child already.
    auto it = std::find(children_.begin(), children_.end(), child);
    // The child is looked up by value, not by the old index, because listeners may have reordered
    // the list.
    if (it != children_.end()) children_.erase(it);
    // If a listener has re-added the child elsewhere, its parent is no longer this container, and
    // its links are kept.
    if (child->parent() == this) child->setParentLinks(nullptr, nullptr);
    return child;
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Returns the first match in list order, bottom first; only direct children are searched.
DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

// Compares by pointer identity and returns -1 when the child is absent.
int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

// Walks up the parent chain from child, so the container also counts as containing itself.
bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    for (const DisplayObject* p = child; p; p = p->parent())
        if (p == this) return true;
    return false;
}

DisplayObject* DisplayObjectContainer::hitTestLocal(double localX, double localY) {
    // Topmost child first; a child's hit is reported as this container when children are
    // not mouse-enabled.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        // When mouseChildren is off, a hit anywhere in a child's subtree is reported as this
        // container.
        if (DisplayObject* hit = (*it)->hitTestInParent(localX, localY)) return mouseChildren_ ? hit : this;
    }
    // No child was hit, so the container's own hit test decides.
    return DisplayObject::hitTestLocal(localX, localY);
}

void DisplayObjectContainer::render(lime::graphics::Renderer& renderer, const geom::Matrix& world,
                                    double alpha) {
    // The container's own content is drawn first, beneath every child.
    DisplayObject::render(renderer, world, alpha);
    // A snapshot: a render hook may change the list.
    std::vector<DisplayObjectPtr> snapshot = children_;
    for (const auto& child : snapshot) {
        // A hidden child, or one with alpha 0 or less, is skipped together with its whole subtree.
        if (!child->visible() || child->alpha() <= 0) continue;
        // The child's alpha is capped at 1 before it multiplies in. Example: a parent alpha of 0.5
        // and a child alpha of 1.5 give 0.5.
        child->render(renderer, world * child->localTransform(), alpha * std::min(1.0, child->alpha()));
    }
}

geom::Rectangle DisplayObjectContainer::childrenBounds(const DisplayObject* space) const {
    geom::Rectangle out;
    // Starts from a default Rectangle and unites each child's bounds taken in the given space.
    for (const auto& c : children_) out = out.united(c->getBounds(space));
    return out;
}

void DisplayObjectContainer::setStageRecursive(Stage* stage) {
    DisplayObject::setStageRecursive(stage);
    // Each child is linked again with this container as parent and the new stage.
    for (auto& c : children_) c->setParentLinks(this, stage);
}

} // namespace openfl::display

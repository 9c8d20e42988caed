// The display list: adding and removing children, stage links and their events, bounds,
// and hit testing.
#include "openfl/display/Bitmap.hpp"
#include "openfl/display/SimpleButton.hpp"
#include "openfl/display/Sprite.hpp"
#include "openfl/display/Stage.hpp"
#include "runtime/Error.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace openfl::display;
using openfl::events::Event;
using openfl::events::Listener;

namespace {

// Builds a sprite holding one size × size bitmap and places it at (x, y) in its parent. Its bounds
// there are the bitmap's, moved by x and y.
std::shared_ptr<Sprite> square(double size, double x = 0, double y = 0) {
    auto s = std::make_shared<Sprite>();
    s->addChild(std::make_shared<Bitmap>(
        std::make_shared<BitmapData>(static_cast<int>(size), static_cast<int>(size))));
    s->setX(x);
    s->setY(y);
    return s;
}

// Counts stage-link events per type on the objects it listens to.
struct StageEvents {
    // Each entry reads "<event type>@<name of the object whose listener ran>", in the order the
    // listeners ran.
    std::vector<std::string> log;
    void on(Event& e) {
        log.push_back(e.type() + "@" + static_cast<DisplayObject*>(e.currentTarget())->name());
    }
    void listen(DisplayObject& o) {
        for (const char* t : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE})
            o.addEventListener(t, Listener::bind(this, &StageEvents::on));
    }
};

class DisplayList : public ::testing::Test {
protected:
    // Each test gets a fresh 800 × 600 stage.
    StagePtr stage = std::make_shared<Stage>(nullptr, 800, 600, 0, false);
};

// A new stage already holds one child, its root clip, which links back to that stage. Indexes
// outside 0 .. numChildren - 1 give null rather than throwing.
TEST_F(DisplayList, StageHoldsTheRootClipFirstFromCreation) {
    ASSERT_EQ(stage->numChildren(), 1);
    EXPECT_EQ(stage->getChildAt(0), stage->rootClip());
    EXPECT_EQ(stage->rootClip()->stage(), stage.get());
    EXPECT_EQ(stage->stage(), stage.get());
    EXPECT_NE(stage->rootClip()->loaderInfo(), nullptr);
    EXPECT_EQ(stage->getChildAt(1), nullptr);
    EXPECT_EQ(stage->getChildAt(-1), nullptr);
}

TEST_F(DisplayList, AddChildPutsOnTopAndReparents) {
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), c = std::make_shared<Sprite>();
    a->addChild(c);
    // Adding c to b first takes it out of a.
    b->addChild(c);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(c->parent(), b.get());
    auto d = std::make_shared<Sprite>();
    b->addChild(d);
    b->addChild(c); // again: moves to the top
    EXPECT_EQ(b->getChildAt(0), d);
    EXPECT_EQ(b->getChildAt(1), c);
    EXPECT_EQ(b->numChildren(), 2);
}

// Adding an object to itself or to one of its descendants throws, and every existing parent link
// stays as it was.
TEST_F(DisplayList, AddingAnAncestorThrowsAndChangesNothing) {
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    a->addChild(b);
    EXPECT_THROW(b->addChild(a), runtime::Error);
    EXPECT_THROW(a->addChild(a), runtime::Error);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a.get());
}

TEST_F(DisplayList, StageLinksAndTheirEventsFollowTheTree) {
    StageEvents ev;
    auto outer = std::make_shared<Sprite>(), inner = std::make_shared<Sprite>();
    outer->setName("outer");
    inner->setName("inner");
    outer->addChild(inner);
    ev.listen(*outer);
    ev.listen(*inner);
    // Outer and inner had no stage while parented only to each other. Adding outer under the root
    // clip gives the whole subtree one.
    stage->rootClip()->addChild(outer);
    EXPECT_EQ(inner->stage(), stage.get());
    // "added" bubbles from the outer object only; "addedToStage" reaches every descendant.
    EXPECT_EQ(ev.log, (std::vector<std::string>{"added@outer", "addedToStage@outer", "addedToStage@inner"}));
    ev.log.clear();
    // Removing clears the parent link and every descendant's stage link. The events run in the
    // same shape as when adding.
    stage->rootClip()->removeChild(outer.get());
    EXPECT_EQ(inner->stage(), nullptr);
    EXPECT_EQ(outer->parent(), nullptr);
    EXPECT_EQ(ev.log, (std::vector<std::string>{"removed@outer", "removedFromStage@outer",
                                                "removedFromStage@inner"}));
}

// A parent link does not keep the container alive. Once the container's last owner goes, the
// child's parent reads null.
TEST_F(DisplayList, ChildrenOutlivingTheirContainerLoseTheLinks) {
    auto child = std::make_shared<Sprite>();
    {
        auto parent = std::make_shared<Sprite>();
        parent->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
}

struct RotationCase {
    double degrees;
};
class RotatedBounds : public ::testing::TestWithParam<RotationCase> {};

// Rotating a 10 × 10 square by θ makes its box in the parent a square of side 10(|cos θ| + |sin
// θ|). For example, 45° gives about 14.14 and 90° gives 10.
TEST_P(RotatedBounds, AreTheBoxInTheParentsCoordinates) {
    auto parent = std::make_shared<Sprite>();
    auto s = square(10, 100, 50);
    parent->addChild(s);
    s->setRotation(GetParam().degrees);
    const double r = GetParam().degrees * std::numbers::pi / 180;
    const double expected = 10 * (std::abs(std::cos(r)) + std::abs(std::sin(r)));
    EXPECT_NEAR(s->width(), expected, 1e-9);
    EXPECT_NEAR(s->height(), expected, 1e-9);
    EXPECT_DOUBLE_EQ(s->rotation(), GetParam().degrees); // stored as written
}

// Negative angles and -405, past a full turn, give the same box as their equivalents within one
// turn.
INSTANTIATE_TEST_SUITE_P(Angles, RotatedBounds,
                         ::testing::Values(RotationCase{0}, RotationCase{45}, RotationCase{-1},
                                           RotationCase{90}, RotationCase{179}, RotationCase{-405}));

// Bounds compose the nested transforms. The 10 × 10 bitmap scaled ×2 in x at (20, 30) spans 20 ×
// 10, and outer's own x of 5 moves it to x 25.
TEST_F(DisplayList, BoundsIncludeNestedTransforms) {
    auto outer = std::make_shared<Sprite>();
    outer->setX(5);
    auto inner = square(10, 20, 30);
    inner->setScaleX(2);
    outer->addChild(inner);
    auto b = outer->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(b.x, 25);
    EXPECT_DOUBLE_EQ(b.y, 30);
    EXPECT_DOUBLE_EQ(b.width, 20);
    EXPECT_DOUBLE_EQ(b.height, 10);
    EXPECT_DOUBLE_EQ(outer->width(), 20);
}

// Hit testing: the scene of a choice panel in small.
class HitTesting : public ::testing::Test {
protected:
    // Area sits at the stage origin with a 100 × 100 background, then an empty bitmap, then panel
    // at (10, 10). Panel holds a 40 × 10 label and, added after it, a button whose four 40 × 10
    // pictures are translucent except the last, which is opaque.
    void SetUp() override {
        stage->rootClip()->addChild(area);
        area->setName("area");
        area->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(100, 100)));
        area->addChild(empty);
        area->addChild(panel);
        panel->setX(10);
        panel->setY(10);
        label->setName("label");
        label->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(40, 10)));
        panel->addChild(label);
        auto picture = [](uint32_t c) {
            auto s = std::make_shared<Sprite>();
            s->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(40, 10, true, c)));
            return s;
        };
        button = std::make_shared<SimpleButton>(picture(0x33555555), picture(0x33EEEEEE), picture(0x33CCCCCC),
                                                picture(0xFF000000));
        panel->addChild(button);
    }
    StagePtr stage = std::make_shared<Stage>(nullptr, 800, 600, 0, false);
    std::shared_ptr<Sprite> area = std::make_shared<Sprite>(), panel = std::make_shared<Sprite>(),
                            label = std::make_shared<Sprite>();
    std::shared_ptr<Bitmap> empty = std::make_shared<Bitmap>(); // on top of the background, no pixels
    SimpleButtonPtr button;
};

// (15, 15) lies on both the label and the button; the button was added later, so it is on top and
// wins. (5, 5) misses the panel and lands on the background, and (150, 150) misses everything.
TEST_F(HitTesting, TopmostFirstAndTheButtonCoversItsLabel) {
    EXPECT_EQ(stage->hitTestPoint(15, 15), button.get());
    EXPECT_NE(stage->hitTestPoint(5, 5), nullptr);
    EXPECT_EQ(stage->hitTestPoint(5, 5)->parent(), area.get()); // the background bitmap, not `empty`
    EXPECT_EQ(stage->hitTestPoint(150, 150), nullptr);
}

// Hiding the panel takes the label and the button out of hit testing, so the background below
// answers.
TEST_F(HitTesting, InvisibleObjectsAndTheirChildrenTakeNoHits) {
    panel->setVisible(false);
    EXPECT_EQ(stage->hitTestPoint(15, 15)->parent(), area.get());
}

// With no hit picture the button takes no hits, and the label under it answers. A 5 × 5 hit
// picture at x 30 covers stage x 40..45 and y 10..15, so (42, 12) hits the button. (15, 12) falls
// through to the label even though the button's other pictures cover that point.
TEST_F(HitTesting, OnlyTheHitPictureDecidesForAButton) {
    button->setHitTestState(nullptr);
    EXPECT_EQ(stage->hitTestPoint(15, 15)->parent(), label.get());
    auto small = std::make_shared<Sprite>();
    small->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(5, 5)));
    small->setX(30);
    button->setHitTestState(small);
    EXPECT_EQ(stage->hitTestPoint(42, 12), button.get());
    EXPECT_EQ(stage->hitTestPoint(15, 12)->parent(), label.get());
}

// With the panel hidden, only the background could answer (5, 5). Once its data is disposed it
// takes no hit and its width reads 0.
TEST_F(HitTesting, DisposedOrMissingPixelDataTakesNoHits) {
    auto bmp = std::dynamic_pointer_cast<Bitmap>(area->getChildAt(0));
    panel->setVisible(false);
    bmp->bitmapData()->dispose();
    EXPECT_EQ(stage->hitTestPoint(5, 5), nullptr);
    EXPECT_EQ(bmp->width(), 0);
}

TEST_F(HitTesting, RotatedObjectsAreHitInTheirOwnShape) {
    auto s = square(10, 200, 200);
    s->setRotation(45); // the square's corner points down from (200, 200)
    stage->rootClip()->addChild(s);
    // (205, 201) lies inside the rotated square's bounding box but outside the square itself, so
    // hits follow the shape rather than the box.
    EXPECT_NE(stage->hitTestPoint(200, 205), nullptr);
    EXPECT_EQ(stage->hitTestPoint(205, 201), nullptr);
}

} // namespace

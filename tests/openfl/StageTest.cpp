// The stage: pointer input along the display path, buttons and the hand cursor, layout and
// "resize", frames, and the uncaught-error hand-off.
#include "openfl/display/Stage.hpp"
#include "openfl/Lib.hpp"
#include "openfl/display/Bitmap.hpp"
#include "openfl/display/SimpleButton.hpp"
#include "openfl/display/Sprite.hpp"
#include "openfl/events/MouseEvent.hpp"
#include "openfl/events/UncaughtErrorEvent.hpp"
#include "runtime/Error.hpp"
#include "support/FakeNative.hpp"
#include "support/MediaWindow.hpp"

#include <gtest/gtest.h>

using namespace openfl::display;
using namespace openfl::events;
using testsupport::FakeNative;

namespace {

// Builds a sprite whose only child is a w × h bitmap, placed at (x, y), so the sprite has that
// size for pointer tests; the name is what MouseLog prints for it.
std::shared_ptr<Sprite> filled(const std::string& name, int w, int h, double x, double y) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, h)));
    s->setX(x);
    s->setY(y);
    return s;
}

// Builds a 40 × 20 bitmap sprite of one colour; with the button placed at (100, 100), the point
// (110, 110) falls inside it and (300, 300) falls outside.
std::shared_ptr<Sprite> picture(uint32_t colour) {
    auto s = std::make_shared<Sprite>();
    s->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(40, 20, true, colour)));
    return s;
}

// Logs "type@currentTarget>target" for every mouse event it hears.
struct MouseLog {
    std::vector<std::string> lines;
    // Stage is tested first so it always prints as "stage". Anything that is neither a stage nor a
    // display object prints "?".
    static std::string nameOf(EventDispatcher* d) {
        if (dynamic_cast<Stage*>(d)) return "stage";
        auto* o = dynamic_cast<DisplayObject*>(d);
        return o ? o->name() : "?";
    }
    void on(MouseEvent& e) {
        // A line such as "mouseDown@area>button" means the area heard an event whose target is the
        // button, which is how bubbling shows up in the expected lists.
        lines.push_back(e.type() + "@" + nameOf(e.currentTarget()) + ">" + nameOf(e.target()));
    }
    void listen(EventDispatcher& d, std::initializer_list<const char*> types) {
        // Adds one listener per type. All of them append to the same vector, so the lines keep the
        // order in which events were dispatched.
        for (const char* t : types) d.addEventListener(t, Listener::bind(this, &MouseLog::on));
    }
};

// An 800 × 600 stage with a full-size "area" sprite under the root clip and a button inside it,
// covering 100..140 × 100..120.
class StageInput : public ::testing::Test {
protected:
    void SetUp() override {
        lime_window_config c{};
        c.width = 800;
        c.height = 600;
        // The fixture's members are built before SetUp, so this is the only window made, and it is
        // the fake's window 0 that the cursor test reads.
        media = std::make_unique<testsupport::MediaWindow>(lime::system::native().lime_window_create(&c));
        stage = std::make_shared<Stage>(&media->window, 800, 600, 0x000000, false);
        area = filled("area", 800, 600, 0, 0);
        stage->rootClip()->addChild(area);
        // The four pictures follow SimpleButton's up, over, down and hit-test order. Only the
        // hit-test picture is fully opaque.
        button = std::make_shared<SimpleButton>(picture(0x33555555), picture(0x33EEEEEE), picture(0x33CCCCCC),
                                                picture(0xFF000000));
        button->setName("button");
        button->setX(100);
        button->setY(100);
        area->addChild(button);
    }
    // Uses onMouse's default button, which these tests treat as the left one.
    void mouse(int type, double x, double y) { stage->onMouse(type, x, y); }

    // Members are destroyed in reverse order, so the stage and media window go before the fake
    // module they were created on.
    FakeNative fake;
    std::unique_ptr<testsupport::MediaWindow> media;
    StagePtr stage;
    std::shared_ptr<Sprite> area;
    SimpleButtonPtr button;
    MouseLog log;
};

// Each event reaches the target first and then bubbles to the area. mouseUp comes before click,
// and a click needs the press and the release on the same object.
TEST_F(StageInput, UpBeforeClickAndClickOnlyForTheSameObject) {
    log.listen(*area, {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});
    log.listen(*button, {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});
    mouse(LIME_MOUSE_DOWN, 110, 110);
    mouse(LIME_MOUSE_UP, 110, 110);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"mouseDown@button>button", "mouseDown@area>button",
                                                   "mouseUp@button>button", "mouseUp@area>button",
                                                   "click@button>button", "click@area>button"}));
    log.lines.clear();
    mouse(LIME_MOUSE_DOWN, 110, 110);
    // The release lands on the area, so mouseUp targets the area. No click is sent because the
    // press was on the button.
    mouse(LIME_MOUSE_UP, 300, 300); // released off the button: no click
    EXPECT_EQ(log.lines, (std::vector<std::string>{"mouseDown@button>button", "mouseDown@area>button",
                                                   "mouseUp@area>area"}));
}

// With button 2, press and release only surface as moves over the button. The button stays Over
// and never goes Down.
TEST_F(StageInput, OnlyTheLeftButtonPressesAndClicks) {
    log.listen(*button,
               {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::MOUSE_MOVE});
    stage->onMouse(LIME_MOUSE_DOWN, 110, 110, 2);
    stage->onMouse(LIME_MOUSE_UP, 110, 110, 2);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"mouseMove@button>button", "mouseMove@button>button"}));
    EXPECT_EQ(button->state(), SimpleButton::State::Over);
}

// With the area hidden nothing under the pointer is hit, so the stage is both target and current
// target, and a press and release on it still click.
TEST_F(StageInput, NothingHitMeansTheStageIsTheTarget) {
    area->setVisible(false);
    log.listen(*stage, {MouseEvent::MOUSE_UP, MouseEvent::CLICK});
    mouse(LIME_MOUSE_DOWN, 10, 10);
    mouse(LIME_MOUSE_UP, 10, 10);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"mouseUp@stage>stage", "click@stage>stage"}));
}

// Local coordinates are relative to the button at (100, 100): (112, 105) gives (12, 5). Stage
// coordinates equal the window point because this stage is unscaled.
TEST_F(StageInput, EventsCarryLocalAndStageCoordinates) {
    struct Probe {
        double lx = -1, ly = -1, sx = -1, sy = -1;
        bool down = false;
        void on(MouseEvent& e) {
            lx = e.localX, ly = e.localY, sx = e.stageX, sy = e.stageY, down = e.buttonDown;
        }
    } probe;
    button->addEventListener(MouseEvent::MOUSE_DOWN, Listener::bind(&probe, &Probe::on));
    mouse(LIME_MOUSE_DOWN, 112, 105);
    EXPECT_DOUBLE_EQ(probe.lx, 12);
    EXPECT_DOUBLE_EQ(probe.ly, 5);
    EXPECT_DOUBLE_EQ(probe.sx, 112);
    EXPECT_DOUBLE_EQ(probe.sy, 105);
    EXPECT_TRUE(probe.down);
}

// One pointer event, followed by the button state and window cursor expected right after it.
struct ButtonStep {
    int type;
    double x, y;
    SimpleButton::State state;
    int cursor;
};

// Leaving while pressed shows Up with the arrow, and coming back still pressed shows Down again. A
// press that began off the button keeps it Up, but the hand cursor still shows over it.
TEST_F(StageInput, ButtonPicturesAndHandCursorFollowThePointer) {
    const ButtonStep steps[] = {
        {LIME_MOUSE_MOVE, 110, 110, SimpleButton::State::Over, LIME_CURSOR_POINTER},
        {LIME_MOUSE_DOWN, 110, 110, SimpleButton::State::Down, LIME_CURSOR_POINTER},
        {LIME_MOUSE_MOVE, 300, 300, SimpleButton::State::Up, LIME_CURSOR_ARROW},     // left while pressed
        {LIME_MOUSE_MOVE, 110, 110, SimpleButton::State::Down, LIME_CURSOR_POINTER}, // back, still pressed
        {LIME_MOUSE_UP, 110, 110, SimpleButton::State::Over, LIME_CURSOR_POINTER},
        {LIME_MOUSE_MOVE, 300, 300, SimpleButton::State::Up, LIME_CURSOR_ARROW},
        {LIME_MOUSE_DOWN, 300, 300, SimpleButton::State::Up, LIME_CURSOR_ARROW},
        {LIME_MOUSE_MOVE, 110, 110, SimpleButton::State::Up,
         LIME_CURSOR_POINTER}, // came in pressed elsewhere
    };
    for (const ButtonStep& s : steps) {
        mouse(s.type, s.x, s.y);
        EXPECT_EQ(button->state(), s.state) << "after event " << s.type << " at " << s.x;
        EXPECT_EQ(fake.window(0).cursor, s.cursor) << "after event " << s.type << " at " << s.x;
    }
    // After the last step the displayed picture is the up picture itself.
    EXPECT_EQ(button->currentState(), button->upState());
}

// Moving from the area onto its child button gives mouseOut on the area and a mouseOver that
// bubbles from the button. Only the button gets rollOver, since the area was already entered.
// Leaving the window sends rollOut innermost first.
TEST_F(StageInput, OverOutAndRollEventsOnEnteringAndLeaving) {
    log.listen(*area,
               {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT});
    log.listen(*button,
               {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT});
    mouse(LIME_MOUSE_MOVE, 10, 10);
    mouse(LIME_MOUSE_MOVE, 110, 110);
    stage->onMouseLeave();
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"mouseOver@area>area", "rollOver@area>area",       // enter the area
                                        "mouseOut@area>area", "mouseOver@button>button",   // onto the button
                                        "mouseOver@area>button", "rollOver@button>button", //
                                        "mouseOut@button>button", "mouseOut@area>button", // out of the window
                                        "rollOut@button>button", "rollOut@area>area"}));
}

// A fixed size of 0 in either dimension leaves the stage free, following the window. The last five
// fields are the expected results.
struct LayoutCase {
    int fixedW, fixedH, windowW, windowH;
    double scale;
    int stageW, stageH;
    double offX, offY;
};
class StageLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StageLayout, FixedSizeLetterboxesAndFreeSizeFollowsTheWindow) {
    const LayoutCase& c = GetParam();
    // No window is passed; layout is checked without one.
    auto stage = std::make_shared<Stage>(nullptr, 800, 600, 0, false, c.fixedW, c.fixedH);
    // The third argument is the window's scale factor.
    stage->resize(c.windowW, c.windowH, 1.0);
    EXPECT_DOUBLE_EQ(stage->layoutScale(), c.scale);
    EXPECT_EQ(stage->stageWidth(), c.stageW);
    EXPECT_EQ(stage->stageHeight(), c.stageH);
    EXPECT_DOUBLE_EQ(stage->layoutOffsetX(), c.offX);
    EXPECT_DOUBLE_EQ(stage->layoutOffsetY(), c.offY);
}

// Worked values: 800 × 600 in 1920 × 1080 uses the smaller ratio, 1080/600 = 1.8, giving 1440 wide
// and (1920 − 1440)/2 = 240 on each side. In 1000 × 1000 the scale is 1.25, giving 750 high and an
// offset of 125. In 801 × 600 the scale stays 1.0 and the 0.5 offset becomes 1.
INSTANTIATE_TEST_SUITE_P(Cases, StageLayout,
                         ::testing::Values(LayoutCase{800, 600, 1920, 1080, 1.8, 800, 600, 240, 0},
                                           LayoutCase{800, 600, 800, 600, 1.0, 800, 600, 0, 0},
                                           LayoutCase{800, 600, 1000, 1000, 1.25, 800, 600, 0, 125},
                                           LayoutCase{800, 600, 801, 600, 1.0, 800, 600, 1,
                                                      0}, // 0.5 rounds up
                                           LayoutCase{0, 0, 1920, 1080, 1.0, 1920, 1080, 0, 0},
                                           LayoutCase{800, 0, 1024, 768, 1.0, 1024, 768, 0, 0}));

// With scale 1.8 and offset 240, the window point (969, 549) maps back to stage (405, 305). That
// point lies inside the 10 × 10 target at (400, 300).
TEST_F(StageInput, LetterboxedInputMapsBackToStageCoordinates) {
    auto fixed = std::make_shared<Stage>(&media->window, 800, 600, 0, false, 800, 600);
    fixed->resize(1920, 1080, 1.0);
    auto target = filled("t", 10, 10, 400, 300);
    fixed->rootClip()->addChild(target);
    MouseLog l;
    l.listen(*target, {MouseEvent::MOUSE_DOWN});
    fixed->onMouse(LIME_MOUSE_DOWN, 240 + 405 * 1.8, 305 * 1.8);
    EXPECT_EQ(l.lines, (std::vector<std::string>{"mouseDown@t>t"}));
}

// The stage size is the window size times the scale factor. RESIZE goes out only when that product
// changes. A fixed stage keeps 800 × 600 whatever the window is, and 512 × 300 at 2.0 is the same
// 1024 × 600 as before.
TEST(StageResize, DispatchedOnlyWhenTheStageSizeChanges) {
    struct Counter {
        int n = 0;
        void on(Event&) { ++n; }
    } count;
    auto free = std::make_shared<Stage>(nullptr, 800, 600, 0, false);
    auto fixed = std::make_shared<Stage>(nullptr, 800, 600, 0, false, 800, 600);
    free->addEventListener(Event::RESIZE, Listener::bind(&count, &Counter::on));
    fixed->addEventListener(Event::RESIZE, Listener::bind(&count, &Counter::on));
    free->resize(800, 600, 1.0);
    EXPECT_EQ(count.n, 0);
    free->resize(1024, 600, 1.0);
    EXPECT_EQ(count.n, 1);
    EXPECT_EQ(free->stageWidth(), 1024);
    fixed->resize(1920, 1080, 1.0);
    EXPECT_EQ(count.n, 1);
    free->resize(512, 300, 2.0); // scale factor: the same 1024 × 600 drawable
    EXPECT_EQ(count.n, 1);
}

// ENTER_FRAME goes to each listening object directly (target equals current target) and runs
// before the frame is presented. The clear colour gains an opaque alpha, and a transparent stage
// clears to 0.
TEST(StageFrames, EnterFrameReachesListenersBeforeTheDrawing) {
    FakeNative fake;
    lime_window_config c{};
    c.width = 10;
    c.height = 10;
    testsupport::MediaWindow media(lime::system::native().lime_window_create(&c));
    auto stage = std::make_shared<Stage>(&media.window, 10, 10, 0x123456, false);
    auto s = std::make_shared<Sprite>();
    struct Frames {
        FakeNative* fake;
        // A value of -1 means the listener never ran.
        int calls = 0, presentsSeen = -1;
        void on(Event& e) {
            ++calls;
            presentsSeen = fake->window(0).presentCount;
            EXPECT_EQ(e.target(), e.currentTarget());
        }
    } frames{&fake};
    s->addEventListener(Event::ENTER_FRAME, Listener::bind(&frames, &Frames::on));
    stage->rootClip()->addChild(s);
    stage->onFrame();
    EXPECT_EQ(frames.calls, 1);
    EXPECT_EQ(frames.presentsSeen, 0);
    EXPECT_EQ(fake.window(0).presentCount, 1);
    EXPECT_EQ(fake.window(0).clearColor, 0xFF123456u);
    stage->setTransparent(true);
    // drawFrame draws and presents without sending ENTER_FRAME first.
    stage->drawFrame();
    EXPECT_EQ(fake.window(0).clearColor, 0u);
}

// The catcher listens on the root clip's uncaught-error dispatcher. When prevent is set it calls
// preventDefault, to test that handleError then swallows the error.
class HandleError : public ::testing::Test {
protected:
    struct Catcher {
        bool prevent = false;
        int calls = 0;
        runtime::Dynamic seen;
        bool bubbles = false, cancelable = false;
        void on(UncaughtErrorEvent& e) {
            ++calls;
            seen = e.error;
            bubbles = e.bubbles();
            cancelable = e.cancelable();
            if (prevent) e.preventDefault();
        }
    };
    // Default member initializers run before SetUp, so the stage already exists here.
    void SetUp() override {
        stage->rootClip()->loaderInfo()->uncaughtErrorEvents()->addEventListener(
            UncaughtErrorEvent::UNCAUGHT_ERROR, Listener::bind(&catcher, &Catcher::on));
    }
    // Produces an exception_ptr holding the runtime error that throwError raises. The final return
    // is reached only if throwError returns without throwing.
    static std::exception_ptr failure(const char* text) {
        try {
            runtime::throwError(runtime::Dynamic(text));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
    StagePtr stage = std::make_shared<Stage>(nullptr, 800, 600, 0, false);
    Catcher catcher;
};

// The event bubbles and is cancelable. Once no listener prevents it, handleError rethrows the same
// error with its text intact.
TEST_F(HandleError, DispatchesThenThrowsTheSameErrorOn) {
    try {
        stage->handleError(failure("asset missing"));
        FAIL() << "the error must be thrown on";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.text(), "asset missing");
    }
    EXPECT_EQ(catcher.calls, 1);
    EXPECT_EQ(catcher.seen.toText(), "asset missing");
    EXPECT_TRUE(catcher.bubbles);
    EXPECT_TRUE(catcher.cancelable);
}

TEST_F(HandleError, PreventedDefaultSwallowsTheError) {
    catcher.prevent = true;
    EXPECT_NO_THROW(stage->handleError(failure("asset missing")));
    EXPECT_EQ(catcher.calls, 1);
}

// A standard exception is rethrown as its own type, and the event's error carries its what() text.
TEST_F(HandleError, OtherExceptionsCarryTheirText) {
    std::exception_ptr error;
    try {
        throw std::runtime_error("boom");
    } catch (...) {
        error = std::current_exception();
    }
    EXPECT_THROW(stage->handleError(error), std::runtime_error);
    EXPECT_EQ(catcher.seen.toText(), "boom");
}

// Lib::current follows the most recently made stage still alive. Once the second is released, the
// first becomes current again.
TEST(Lib, CurrentIsTheRootClipOfTheLatestLiveStage) {
    auto first = std::make_shared<Stage>(nullptr, 800, 600, 0, false);
    EXPECT_EQ(openfl::Lib::current(), first->rootClip());
    auto second = std::make_shared<Stage>(nullptr, 800, 600, 0, false);
    EXPECT_EQ(openfl::Lib::current(), second->rootClip());
    second.reset();
    EXPECT_EQ(Stage::current(), first.get());
    EXPECT_EQ(openfl::Lib::current(), first->rootClip());
}

} // namespace

// A window made not resizable: its stage keeps the size asked for and is scaled uniformly and
// centred in the window on every size change, with the background colour around it.
#include "openfl/display/Application.hpp"
#include "openfl/display/Bitmap.hpp"
#include "openfl/display/BitmapData.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using openfl::events::Event;
using openfl::events::Listener;
using runtime::Dynamic;
using testsupport::FakeNative;

namespace {

// kBackground is the context background 0xFF0000 read back with full alpha; kContent is the
// picture's colour.
constexpr uint32_t kBackground = 0xFFFF0000, kContent = 0xFF0000FF;

// Attributes for an 80 × 60 window with the given resizable value and a context whose background
// is 0xFF0000, plus any extra context fields.
runtime::ObjectPtr attributes(Dynamic resizable,
                              std::initializer_list<std::pair<const char*, Dynamic>> context = {}) {
    auto window = runtime::AnonObject::make();
    window->setFieldByName("width", 80);
    window->setFieldByName("height", 60);
    window->setFieldByName("resizable", resizable);
    auto c = runtime::AnonObject::make();
    c->setFieldByName("background", 0xFF0000);
    for (const auto& [name, value] : context) c->setFieldByName(name, value);
    window->setFieldByName("context", c);
    return window;
}

class FixedStage : public testing::Test {
protected:
    // The colour at a drawable pixel of the frame last shown.
    uint32_t pixel(int x, int y) {
        uint32_t out = 0;
        // Reads one pixel of window 0, and expects the call to report exactly one pixel read.
        EXPECT_EQ(lime::system::native().lime_render_read_pixels(fake.handle(0), x, y, 1, 1, &out), 1)
            << x << "," << y;
        return out;
    }
    // A picture reaching 10 pixels past every edge of an 80 × 60 stage.
    static void coverBeyondTheStage(openfl::display::Stage& stage) {
        // A 100 × 80 picture at (-10, -10) spans -10..90 by -10..70, covering the whole stage and
        // more.
        auto bitmap = std::make_shared<openfl::display::Bitmap>(
            std::make_shared<openfl::display::BitmapData>(100, 80, true, kContent));
        bitmap->setX(-10);
        bitmap->setY(-10);
        stage.rootClip()->addChild(bitmap);
    }

    FakeNative fake;
    openfl::display::Application app;
};

} // namespace

TEST_F(FixedStage, FullScreenScalesAndCentresTheStageWithTheBackgroundAround) {
    auto window = app.createWindow(attributes(false));
    openfl::display::Stage& stage = *window->stageObject();
    std::vector<std::string> heard;
    for (const char* type : {"resize", "fullScreen"})
        stage.addEventListener(type, Listener::of([&](Event& e) { heard.push_back(e.type()); }));
    coverBeyondTheStage(stage);
    // The size full screen takes.
    fake.setScreenSize(200, 90);
    struct Layout {
        double scale, x, y;
        bool operator==(const Layout&) const = default;
    };
    std::vector<Layout> layouts;
    fake.setExecScript([&](FakeNative& f) {
        window->setFullscreen(true);
        f.frame(1);
        layouts.push_back({stage.layoutScale(), stage.layoutOffsetX(), stage.layoutOffsetY()});
        // s = min(200 / 80, 90 / 60) = 1.5: 120 × 90 at x 40
        EXPECT_EQ(pixel(39, 45), kBackground);
        EXPECT_EQ(pixel(40, 0), kContent);
        EXPECT_EQ(pixel(159, 89), kContent);
        EXPECT_EQ(pixel(160, 45), kBackground);
        // Back in the 80 × 60 window the scale is 1 with no offset, and the stage fills it.
        window->setFullscreen(false);
        f.frame(1);
        layouts.push_back({stage.layoutScale(), stage.layoutOffsetX(), stage.layoutOffsetY()});
        EXPECT_EQ(pixel(0, 0), kContent);
        f.windowEvent(0, LIME_WINDOW_RESIZE, 161, 30); // s = 0.5: 40 × 30, (161 - 40) / 2 rounds up to 61
        f.frame(1);
        layouts.push_back({stage.layoutScale(), stage.layoutOffsetX(), stage.layoutOffsetY()});
        // At scale 0.5 the stage spans columns 61..100, so 60 and 101 show background.
        EXPECT_EQ(pixel(60, 15), kBackground);
        EXPECT_EQ(pixel(61, 15), kContent);
        EXPECT_EQ(pixel(100, 15), kContent);
        EXPECT_EQ(pixel(101, 15), kBackground);
    });
    app.exec();
    // Offsets are window pixels. The y offset stays 0 because the height limits the scale each
    // time.
    EXPECT_EQ(layouts, (std::vector<Layout>{{1.5, 40, 0}, {1, 0, 0}, {0.5, 61, 0}}));
    // No resize event is heard, only fullScreen on entering and on leaving.
    EXPECT_EQ(heard, (std::vector<std::string>{"fullScreen", "fullScreen"}))
        << "the stage's size never changed";
    EXPECT_EQ(stage.stageWidth(), 80);
    EXPECT_EQ(stage.stageHeight(), 60);
}

// Only the boolean false fixes the size. True, a null value and the string "false" all let the
// stage follow the 200 × 100 resize, and letterboxed is true only for the fixed one.
TEST_F(FixedStage, OnlyAResizableFalseFixesTheSize) {
    const struct Case {
        Dynamic resizable;
        int stageWidth;
    } cases[] = {{false, 80}, {true, 200}, {Dynamic(), 200}, {"false", 200}};
    for (const Case& c : cases) {
        openfl::display::Application application;
        auto window = application.createWindow(attributes(c.resizable));
        window->stageObject()->resize(200, 100, 1.0);
        EXPECT_EQ(window->stageObject()->stageWidth(), c.stageWidth) << c.resizable.toText();
        EXPECT_EQ(window->stageObject()->letterboxed(), c.stageWidth == 80);
    }
}

// A resizable stage sets no clip on the window, and its content at (79, 59) is drawn.
TEST_F(FixedStage, AResizableStageDrawsUnclippedAtTheWindowsSize) {
    auto window = app.createWindow(attributes(true));
    coverBeyondTheStage(*window->stageObject());
    window->stageObject()->drawFrame();
    EXPECT_FALSE(fake.window(0).clip.has_value());
    EXPECT_EQ(pixel(79, 59), kContent);
}

// A null width is requested as 0, and null colour depth and antialiasing as 0, while height 60
// passes through. The context's "type" field is set to "opengl" for hardware and "cairo"
// otherwise.
TEST_F(FixedStage, NullSizesAskForZeroAndTheContextNamesWhatWasObtained) {
    for (bool hardware : {true, false}) {
        openfl::display::Application application;
        auto attrs =
            attributes(false, {{"hardware", hardware}, {"colorDepth", nullptr}, {"antialiasing", nullptr}});
        attrs->setFieldByName("width", nullptr);
        application.createWindow(attrs);
        // The fake is shared across iterations, so the newest window belongs to this iteration's
        // application.
        const lime_window_config& c = fake.window(fake.windowCount() - 1).config;
        EXPECT_EQ((std::vector<int>{c.width, c.height, c.color_depth, c.antialiasing}),
                  (std::vector<int>{0, 60, 0, 0}));
        EXPECT_EQ(attrs->getFieldByName("context").asObject()->getFieldByName("type"),
                  Dynamic(hardware ? "opengl" : "cairo"));
        EXPECT_FALSE(dynamic_cast<openfl::display::Stage&>(*application.window->stage).letterboxed())
            << "a fixed side of 0 has no scale";
    }
}

// ApplicationMain.create and main: the compiled-in configuration, how a configuration object
// overrides it, the window it becomes, and the run from start-up to the hand-over.
#include "app/ApplicationMain.hpp"
#include "app/AppClasses.hpp"
#include "app/DocumentClass.hpp"
#include "lime/LimeClasses.hpp"
#include "lime/system/System.hpp"
#include "lime/system/ThreadPool.hpp"
#include "lime/utils/Assets.hpp"
#include "openfl/LayerState.hpp"
#include "openfl/OpenflClasses.hpp"
#include "openfl/display/Application.hpp"
#include "openfl/display/DefaultPreloader.hpp"
#include "runtime/Error.hpp"
#include "runtime/Random.hpp"
#include "support/FakeNative.hpp"
#include "support/GamePack.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// Death tests re-run the test program instead of forking it: earlier tests may have left a
// worker thread running, and a forked copy of a threaded process can hang.
void useThreadsafeDeathTests() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
} // namespace

using runtime::Dynamic;
using testsupport::FakeNative;

namespace {

// Lists an object's fields as name/text pairs in listFieldNames order. Nested objects become
// "object", so whole layouts can be compared without their contents.
std::vector<std::pair<std::string, std::string>> fieldsOf(const runtime::Object& object) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& name : object.listFieldNames()) {
        const Dynamic value = object.getFieldByName(name);
        out.emplace_back(name, value.isObject() ? "object" : value.toText());
    }
    return out;
}

// Start-up run on the fake: an asset root with a small content pack, the exit after the loop
// cancelled so that create returns, and a look at the running program once it has handed over.
class CreateRun : public testing::Test {
protected:
    // Registers the library classes, prepares the fake, and writes a manifest with a three-entry
    // content pack under the temporary root.
    void SetUp() override {
        lime::registerClasses();
        openfl::registerClasses();
        testsupport::GamePack::prepare(fake);
        std::filesystem::create_directories(root / "manifest");
        std::ofstream(root / "manifest/default.json")
            << testsupport::GamePack::writeContent(root, {"o", "s\na/1\nb/2\nc/30", "l:m:h"});
    }
    void TearDown() override {
        // Clears the shared layer state and deletes the temporary root, so no stage layers or
        // files carry over into later tests.
        openfl::LayerState::reset();
        std::filesystem::remove_all(root);
    }

    // Every configuration starts with rootPath set to the temporary root plus a trailing slash, so
    // assets come from the prepared pack. Fields passed in are set afterwards and can replace it.
    runtime::ObjectPtr config(std::initializer_list<std::pair<const char*, Dynamic>> fields = {}) {
        auto object = runtime::AnonObject::make();
        object->setFieldByName("rootPath", root.string() + "/");
        for (const auto& [name, value] : fields) object->setFieldByName(name, value);
        return object;
    }

    // Yields null while there is no current application, window, or OpenFL stage, so callers can
    // poll it during start-up.
    static openfl::display::Stage* stage() {
        auto* app = lime::app::Application::current();
        return app && app->window ? dynamic_cast<openfl::display::Stage*>(app->window->stage) : nullptr;
    }
    // The hand-over counts as done once a DocumentClass is the last child of the stage's root
    // clip.
    static bool handedOver() {
        const openfl::display::Stage* s = stage();
        if (!s) return false;
        const auto& root = s->rootClip();
        return root->numChildren() > 0 &&
               dynamic_cast<DocumentClass*>(root->getChildAt(root->numChildren() - 1).get());
    }

    // Runs create; `inLoop` looks at the program once the stage is handed over.
    void runCreate(const runtime::ObjectPtr& configuration, const std::function<void(FakeNative&)>& inLoop) {
        // The script runs in place of the native loop that create enters. It waits for the
        // hand-over, runs the checks, and then quits.
        fake.setExecScript([&](FakeNative& f) {
            auto* app = lime::app::Application::current();
            // Records each exit code and cancels the exit, so the quit does not end the process
            // and create returns to the test.
            app->onExit.add([this, app](int code) {
                exitCodes.push_back(code);
                app->onExit.cancel();
            });
            // At most 200 frames, with a wait on the shared thread pool after each one so that
            // background loading finishes. The cap stops a broken start-up from looping forever.
            for (int i = 0; i < 200 && !handedOver(); ++i) {
                f.frame();
                lime::system::ThreadPool::shared().waitIdle();
            }
            inLoop(f);
            // Quits with code 5, which shows up twice in exitCodes in the first run test.
            lime::system::native().lime_app_quit(5);
        });
        ApplicationMain::create(configuration);
    }

    // The process id keeps each test process's root separate, so parallel runs and death-test
    // children do not share files.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("quillfen-create-" + std::to_string(getpid()));
    FakeNative fake;
    std::vector<int> exitCodes;
};

} // namespace

TEST(ApplicationMainConfiguration, WindowAttributesHoldTheSixteenFieldsInOrder) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"allowHighDPI", "false"},
        {"alwaysOnTop", "false"},
        {"borderless", "false"},
        {"element", "null"},
        {"frameRate", "60"},
        {"fullscreen", "false"},
        {"height", "600"},
        {"hidden", "false"},
        {"maximized", "false"},
        {"minimized", "false"},
        {"parameters", "object"},
        {"resizable", "true"},
        {"title", "quillfen"},
        {"width", "800"},
        {"x", "null"},
        {"y", "null"},
    };
    // EXPECT_EQ on the vectors checks order as well as values, so the fields must be listed
    // alphabetically.
    const auto attributes = ApplicationMain::windowAttributes();
    EXPECT_EQ(fieldsOf(*attributes), expected);
    EXPECT_TRUE(fieldsOf(*attributes->getFieldByName("parameters").asObject()).empty());
    // Each call builds a fresh parameters object, so two windows never share one.
    EXPECT_NE(attributes->getFieldByName("parameters").asObject(),
              ApplicationMain::windowAttributes()->getFieldByName("parameters").asObject());
}

TEST(ApplicationMainConfiguration, ContextAttributesHoldTheEightFieldsInOrder) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"antialiasing", "0"}, {"background", "0"}, {"colorDepth", "32"}, {"depth", "true"},
        {"hardware", "true"},  {"stencil", "true"}, {"type", "null"},     {"vsync", "false"},
    };
    EXPECT_EQ(fieldsOf(*ApplicationMain::contextAttributes()), expected);
}

// A field the window has goes to the window, and one only the context has goes to the context. A
// field neither has, like rootPath, is dropped rather than added.
TEST(ApplicationMainConfiguration, AConfigurationOverridesTheFieldsEitherSetHas) {
    auto window = ApplicationMain::windowAttributes();
    window->setFieldByName("context", ApplicationMain::contextAttributes());
    auto config = runtime::AnonObject::make();
    config->setFieldByName("width", 1024);
    config->setFieldByName("vsync", true);
    config->setFieldByName("rootPath", "somewhere/");
    config->setFieldByName("title", 7); // copied as it is, unchecked
    ApplicationMain::applyConfiguration(*config, *window);
    const auto context = window->getFieldByName("context").asObject();
    EXPECT_EQ(window->getFieldByName("width").asInt(), 1024);
    // The integer 7 replaces the default title unchanged, so values are not converted to the
    // field's old type.
    EXPECT_EQ(window->getFieldByName("title"), Dynamic(7));
    EXPECT_TRUE(context->getFieldByName("vsync").asBool());
    EXPECT_FALSE(window->hasFieldByName("rootPath"));
    EXPECT_FALSE(context->hasFieldByName("rootPath"));
    // vsync went to the context only, not to both objects.
    EXPECT_FALSE(window->hasFieldByName("vsync"));
}

// A context entry in the configuration is stored as the window's context by identity, not merged
// into the old context.
TEST(ApplicationMainConfiguration, AContextFieldReplacesTheWholeContext) {
    auto window = ApplicationMain::windowAttributes();
    window->setFieldByName("context", ApplicationMain::contextAttributes());
    auto replacement = runtime::AnonObject::make();
    auto config = runtime::AnonObject::make();
    config->setFieldByName("context", replacement);
    config->setFieldByName("vsync", true); // now looked for in the replacement, which lacks it
    ApplicationMain::applyConfiguration(*config, *window);
    EXPECT_EQ(window->getFieldByName("context").asObject(), replacement);
    EXPECT_FALSE(replacement->hasFieldByName("vsync"));
}

// Only rootPath is configured, so every window and context setting below comes from the
// compiled-in defaults.
TEST_F(CreateRun, StartsTheDefaultWindowAndHandsTheStageOver) {
    bool looked = false;
    runCreate(config(), [&](FakeNative& f) {
        looked = true;
        ASSERT_TRUE(handedOver());
        ASSERT_EQ(f.windowCount(), 1);
        const lime_window_config& c = f.window(0).config;
        // Made with the program's name; the game titles it as it starts.
        EXPECT_EQ(f.window(0).title, "...quillfen...");
        EXPECT_EQ(c.width, 800);
        EXPECT_EQ(c.height, 600);
        const int flags[] = {c.fullscreen, c.resizable, c.borderless,    c.hidden,
                             c.maximized,  c.minimized, c.always_on_top, c.allow_high_dpi,
                             c.hardware,   c.vsync,     c.depth,         c.stencil};
        // In the order of flags: only resizable, hardware, depth and stencil are 1, matching the
        // default attributes checked earlier.
        const int expectedFlags[] = {0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1};
        EXPECT_TRUE(std::equal(std::begin(flags), std::end(flags), std::begin(expectedFlags)));
        EXPECT_EQ(c.antialiasing, 0);
        EXPECT_EQ(c.color_depth, 32);
        // The default background of 0 still counts as a background, so has_background is 1.
        EXPECT_EQ(c.has_background, 1);
        EXPECT_EQ(c.background, 0u);
        EXPECT_EQ(f.frameRate(), 60);

        auto* app = lime::app::Application::current();
        std::vector<std::string> meta;
        for (const auto& [key, value] : app->meta) meta.push_back(key + "=" + value);
        EXPECT_EQ(meta, (std::vector<std::string>{"build=128", "company=tesmor", "file=quillfen",
                                                  "name=quillfen", "packageName=quillfen", "version=1.0.0"}));
        // The loading display has gone: the root clip holds the document alone.
        EXPECT_EQ(stage()->getChildAt(0), stage()->rootClip());
        EXPECT_EQ(stage()->rootClip()->numChildren(), 1);
        // The configuration's rootPath, trailing slash included, became the default asset root.
        EXPECT_EQ(lime::utils::Assets::defaultRootPath, std::optional<std::string>(root.string() + "/"));
    });
    // Guards against the script never reaching its checks.
    EXPECT_TRUE(looked);
    // The loop's code goes to onExit twice: from exec, then from System.exit.
    EXPECT_EQ(exitCodes, (std::vector<int>{5, 5}));
}

TEST_F(CreateRun, AConfigurationObjectShapesTheWindow) {
    // width and vsync come from the configuration, while height keeps its default of 600.
    runCreate(config({{"width", 1024}, {"vsync", true}}), [&](FakeNative& f) {
        ASSERT_EQ(f.windowCount(), 1);
        EXPECT_EQ(f.window(0).config.width, 1024);
        EXPECT_EQ(f.window(0).config.height, 600);
        EXPECT_EQ(f.window(0).config.vsync, 1);
    });
}

// Command-line options beat both the defaults and the configuration. Width 640 beats 1024 and
// resizable false beats true, while vsync from the configuration and the default height survive.
TEST_F(CreateRun, TheCommandLineWinsOverTheConfigurationObject) {
    const char* argv[] = {"quillfen", "--window-width=640", "--window-resizable=false",
                          "--window-background=0x336699"};
    // The argument vector is process-wide, so it is cleared once the run is over.
    lime::system::System::setArgumentVector(4, argv);
    runCreate(config({{"width", 1024}, {"vsync", true}}), [&](FakeNative& f) {
        ASSERT_EQ(f.windowCount(), 1);
        const lime_window_config& c = f.window(0).config;
        EXPECT_EQ((std::vector<int>{c.width, c.height, c.vsync, c.resizable}),
                  (std::vector<int>{640, 600, 1, 0}));
        // The hexadecimal background from the command line reaches the window configuration as a
        // number.
        EXPECT_EQ(c.background, 0x336699u);
        EXPECT_TRUE(stage()->letterboxed());
        EXPECT_EQ(stage()->stageWidth(), 640);
    });
    lime::system::System::setArgumentVector(0, nullptr);
}

// The fake refuses to create the window, so the error has to leave create before any loop starts.
TEST_F(CreateRun, AnErrorBeforeTheLoopLeavesCreateAndNoLoopRuns) {
    fake.failWindowCreate = true;
    try {
        ApplicationMain::create(config());
        FAIL() << "create returned";
    } catch (const runtime::Error& e) {
        // The error text joins create's own message with the native call's failure text.
        EXPECT_EQ(e.text(), "Could not create window: lime_window_create: failed as asked");
    }
    // exec was never called, which shows the failure happened before the loop.
    EXPECT_EQ(fake.execCalls(), 0);
}

// A close event must end the process itself with code 0. The script's stderr message after the
// close would only appear if control came back to it.
TEST_F(CreateRun, ClosingTheWindowEndsTheProcessWithZero) {
    fake.setExecScript([](FakeNative& f) {
        for (int i = 0; i < 200 && !handedOver(); ++i) {
            f.frame();
            lime::system::ThreadPool::shared().waitIdle();
        }
        f.windowEvent(0, LIME_WINDOW_CLOSE, 0, 0);
        std::fprintf(stderr, "the loop went on\n");
        std::fflush(stderr);
    });
    useThreadsafeDeathTests();
    // Runs create in a child process and requires exit code 0 and an empty stderr, so the message
    // after the close must not print.
    EXPECT_EXIT(ApplicationMain::create(config()), testing::ExitedWithCode(0), "^$");
}

// Closes the window in four game states reached by clicks, each in its own child process.
TEST_F(CreateRun, ClosingTheWindowInAnyStateOfTheGameEndsTheProcessWithZero) {
    // Clicks in window coordinates: the play area, then the third button, which the first draws
    // deal the choice worth 30 (a smile fade).
    const std::pair<const char*, std::vector<std::pair<int, int>>> states[] = {
        {"open", {{200, 200}}},
        {"event", {{200, 200}, {200, 200}}},
        {"eventButton", {{200, 200}, {200, 200}, {200, 200}}},
        {"fade", {{200, 200}, {200, 200}, {200, 200}, {630, 520}}},
    };
    useThreadsafeDeathTests();
    // A source that always gives 0 makes every run's draws the same, so the same click positions
    // reach the same states each time.
    runtime::setRandomSource([](int32_t) { return 0; });
    for (const auto& [state, clicks] : states) {
        // clicks is copied into an init-capture because C++17 lambdas cannot capture a structured
        // binding directly.
        fake.setExecScript([&clicks = clicks](FakeNative& f) {
            for (int i = 0; i < 200 && !handedOver(); ++i) {
                f.frame();
                lime::system::ThreadPool::shared().waitIdle();
            }
            for (const auto& [x, y] : clicks) {
                f.mouse(0, LIME_MOUSE_DOWN, x, y);
                f.mouse(0, LIME_MOUSE_UP, x, y);
                f.frame();
            }
            // Five extra frames let the last click's effect begin before the close.
            for (int i = 0; i < 5; ++i) f.frame();
            f.windowEvent(0, LIME_WINDOW_CLOSE, 0, 0);
            std::fprintf(stderr, "the loop went on\n");
        });
        EXPECT_EXIT(ApplicationMain::create(config()), testing::ExitedWithCode(0), "^$") << state;
    }
    // Clears the fixed source so later tests do not draw zeros.
    runtime::setRandomSource(nullptr);
}

// main takes no configuration, so the asset root falls back to the executable's folder.
TEST_F(CreateRun, MainRegistersTheEntryPointAndStartsWithoutAConfiguration) {
    fake.setExecScript([&](FakeNative&) {
        auto* app = lime::app::Application::current();
        // Cancels any exit during the run so main returns to the test.
        app->onExit.add([app](int) { app->onExit.cancel(); });
        // Without a configuration the asset root is the program's own folder.
        const std::string folder =
            lime::system::System::directoryOf(lime::system::System::executablePath()) + "/";
        EXPECT_EQ(lime::utils::Assets::defaultRootPath, std::optional<std::string>(folder));
    });
    ApplicationMain::main();
    // After main, the entry point is registered under the program's name.
    EXPECT_TRUE(lime::system::System::applicationEntryPoint().exists("quillfen"));
    // Exactly one loop ran.
    EXPECT_EQ(fake.execCalls(), 1);
}

// Opening the library "default" through the start-up preloader: the error texts of broken
// manifests, the progress reports and completion, the verbose lines, and the reads that go
// through the thread pool's worker once a window exists.
#include "lime/utils/Preloader.hpp"
#include "lime/LayerState.hpp"
#include "lime/TempAssets.hpp"
#include "lime/app/Application.hpp"
#include "lime/system/ThreadPool.hpp"
#include "lime/ui/Window.hpp"
#include "lime/utils/Bytes.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

namespace {

using lime::system::ThreadPool;
using lime::utils::Assets;
using lime::utils::Preloader;
using runtime::Dynamic;
using testsupport::entry;
using testsupport::TempAssets;

// Shared state is reset before each test. After each test the thread pool's queued reads are
// awaited before the reset, so no worker result lands in the next test. The fields record each
// progress report in order and count the completions.
class PreloaderTest : public ::testing::Test {
protected:
    void SetUp() override { lime::LayerState::reset(); }
    void TearDown() override {
        ThreadPool::shared().waitIdle();
        lime::LayerState::reset();
    }

    // Loads "default" with a preloader and returns the error text, or "" when it completed.
    std::string loadError(Preloader& preloader) {
        // The handlers are attached before load(), so reports sent during a load that finishes at
        // once are still recorded.
        preloader.onProgress.add(
            [this](int32_t loaded, int32_t total) { progress.emplace_back(loaded, total); });
        preloader.onComplete.add([this] { ++completions; });
        preloader.addLibraryName("default");
        try {
            preloader.load();
        } catch (const std::exception& e) {
            // A failed load surfaces as a thrown exception, and its text is the value the cases
            // compare.
            return runtime::errorText(e);
        }
        return "";
    }

    // Supplies the native function table that AsyncPreloaderTest uses to create its window.
    testsupport::FakeNative fake;
    TempAssets dir;
    std::vector<std::pair<int32_t, int32_t>> progress;
    int completions = 0;
};

// One broken-manifest case. "what" also names the generated test, and "output" is the exact stdout
// expected, empty by default.
struct BrokenCase {
    const char* what;
    const char* manifest; // nullptr: no manifest file
    const char* error;    // "{root}" stands for the asset root path
    const char* output = "";
};

// A single preloaded TEXT entry whose file is never written, so its preload fails with "Cannot
// load file".
const Dynamic kMissingFileList = runtime::Array::make(
    {entry({{"id", "assets/a.txt"}, {"path", "assets/a.txt"}, {"type", "TEXT"}, {"preload", true}})});

// The JSON reader names the offending byte by its code; the asset list reader by the byte itself.
const BrokenCase kBroken[] = {
    {"missing", nullptr, "[lime.utils.Preloader] ERROR: There is no asset library with an ID of \"default\""},
    {"empty", "", "[lime.utils.Preloader] ERROR: There is no asset library with an ID of \"default\""},
    {"text ends early", "{", "Invalid char 0 at position 1"},
    {"stray byte", "[1,]", "Invalid char 93 at position 3"},
    {"bad number", "{\"assets\":01}", "Invalid number at position 10: 01"},
    {"unclosed string", "{\"assets\":\"x", "Unclosed string"},
    {"bad escape", "{\"assets\":\"\\q\"}", "Invalid escape sequence \\q at position 12"},
    {"top-level null", "null",
     "[lime.utils.Preloader] ERROR: Cannot parse asset manifest for library \"default\""},
    {"top-level null with a tail", " null {\"assets\":\"ah\"}",
     "[lime.utils.Preloader] ERROR: Cannot parse asset manifest for library \"default\""},
    {"assets missing", "{\"name\":\"x\"}", "Invalid char  at position 0"},
    {"assets null", "{\"assets\":null}", "Invalid char  at position 0"},
    {"assets not a value text", "{\"assets\":\"?\"}", "Invalid char ? at position 0"},
    {"assets a number", "{\"assets\":7}", "Invalid char 7 at position 0"},
    {"assets no array", "{\"assets\":\"n\"}",
     "[lime.utils.Preloader] ERROR: Cannot open library \"default\""},
    {"entry without id", "{\"assets\":\"aoy4:pathy1:xgh\"}",
     "[lime.utils.Preloader] ERROR: Cannot open library \"default\""},
    {"top-level array", "[]", "[lime.utils.Preloader] ERROR: Cannot open library \"default\""},
    {"unknown library type", "{\"libraryType\":\"no.such.Library\",\"assets\":\"ah\"}",
     "[lime.utils.Preloader] ERROR: Cannot open library \"default\"",
     "[lime.utils.AssetLibrary] WARNING: Could not find library type: no.such.Library\n"},
    {"library type that is no library", "{\"libraryType\":\"lime.utils.Bytes\",\"assets\":\"ah\"}",
     "[lime.utils.Preloader] ERROR: Cannot open library \"default\""},
    {"preloaded file missing", "missing-file",
     "[lime.utils.Preloader] ERROR: Error loading asset \"assets/a.txt\": Cannot load file: "
     "{root}/assets/a.txt"},
};

class BrokenManifest : public PreloaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenManifest, FailsWithItsText) {
    const BrokenCase& c = GetParam();
    // The registration lets "lime.utils.Bytes" resolve to a class that is not a library. That case
    // then fails with "Cannot open library" and prints none of the "Could not find library type"
    // warning that the unknown type prints.
    runtime::ClassRegistry::instance().add(runtime::classInfoOf<lime::utils::Bytes>("lime.utils.Bytes", ""));
    // The "missing-file" case is a marker, not manifest text: it is swapped for a real manifest
    // built from kMissingFileList.
    if (c.manifest) {
        const std::string text = std::string(c.manifest) == "missing-file"
                                     ? TempAssets::manifestJson(kMissingFileList.asArray()->items)
                                     : c.manifest;
        dir.useManifest(text);
    } else {
        // No manifest file is written here, so the library path points at a file that does not
        // exist.
        Assets::defaultRootPath = dir.root();
        Assets::libraryPaths.set("default", dir.root() + "manifest/default.json");
    }
    Preloader preloader;
    ::testing::internal::CaptureStdout();
    const std::string error = loadError(preloader);
    const std::string output = ::testing::internal::GetCapturedStdout();

    std::string expected = c.error;
    // Only the first "{root}" is replaced; 6 is the length of that marker.
    if (auto at = expected.find("{root}"); at != std::string::npos) expected.replace(at, 6, dir.root());
    EXPECT_EQ(error, expected);
    EXPECT_EQ(output, c.output);
    // Every broken case must fail without firing onComplete and leave the preloader incomplete.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(preloader.complete());
}

// Test names may hold only letters, digits and underscores, so "text ends early" becomes
// "text_ends_early".
INSTANTIATE_TEST_SUITE_P(Manifests, BrokenManifest, ::testing::ValuesIn(kBroken), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST_F(PreloaderTest, APreloadedFileThatDoesNotDecodeFails) {
    dir.write("assets/p.jpg", "not a picture");
    dir.useManifest(TempAssets::manifestJson(
        {entry({{"id", "p"}, {"path", "assets/p.jpg"}, {"type", "IMAGE"}, {"preload", true}})}));
    Preloader preloader;
    EXPECT_EQ(loadError(preloader),
              "[lime.utils.Preloader] ERROR: Error loading asset \"p\": Cannot decode image: " + dir.root() +
                  "/assets/p.jpg");
}

// The total counts only preloaded sizes: 10 + 20 + 5 = 35, so c's 40 is left out. The first
// report, (10, 35), comes after a loads. The last is (35, 35): d's 5 is reached at completion even
// though d is never loaded.
TEST_F(PreloaderTest, ReportsProgressFromThePreloadedSizesThenTheTotalAndCompletes) {
    dir.write("assets/a.txt", "aaa");
    dir.write("assets/b.txt", "bbb");
    dir.useManifest(TempAssets::manifestJson({
        entry({{"id", "a"},
               {"path", "assets/a.txt"},
               {"type", "TEXT"},
               {"size", int32_t{10}},
               {"preload", true}}),
        entry({{"id", "b"},
               {"path", "assets/b.txt"},
               {"type", "TEXT"},
               {"size", int32_t{20}},
               {"preload", true}}),
        entry({{"id", "c"}, {"path", "assets/none.txt"}, {"type", "TEXT"}, {"size", int32_t{40}}}),
        entry({{"id", "d"}, {"size", int32_t{5}}, {"preload", true}}), // no type: counted, never loaded
    }));
    Preloader preloader;
    EXPECT_EQ(loadError(preloader), "");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(preloader.complete());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), std::make_pair(10, 35));
    EXPECT_EQ(progress.back(), std::make_pair(35, 35));
    for (const auto& [loaded, total] : progress) EXPECT_EQ(total, 35);
    EXPECT_TRUE(Assets::getLibrary("default")->loaded());
}

// With nothing to preload, completion comes inside load() with a single (0, 0) report.
TEST_F(PreloaderTest, AManifestThatMarksNothingCompletesAtOnce) {
    dir.useManifest(
        TempAssets::manifestJson({entry({{"id", "a"}, {"path", "assets/a.txt"}, {"type", "TEXT"}})}));
    Preloader preloader;
    EXPECT_EQ(loadError(preloader), "");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(progress, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
}

TEST_F(PreloaderTest, AQueryInTheManifestPathIsNoPartOfTheFileName) {
    dir.useManifest(TempAssets::manifestJson({}));
    // Everything from "?" on must be dropped before the file is opened, or the read would fail.
    Assets::libraryPaths.set("default", dir.root() + "manifest/default.json?version=3&x");
    Preloader preloader;
    EXPECT_EQ(loadError(preloader), "");
    EXPECT_EQ(completions, 1);
}

TEST_F(PreloaderTest, TextAfterTheManifestObjectIsIgnored) {
    dir.useManifest(TempAssets::manifestJson({}) + " {\"second\": 1} // trailing comment");
    Preloader preloader;
    EXPECT_EQ(loadError(preloader), "");
    EXPECT_EQ(completions, 1);
}

// loadError adds "default" a second time. The verbose lines show it loaded once, as library 1 of
// 1.
TEST_F(PreloaderTest, ANameAddedTwiceIsLoadedOnce) {
    dir.useManifest(TempAssets::manifestJson({}));
    Preloader preloader;
    preloader.addLibraryName("default");
    // The verbose level is what makes the Preloader print the lines compared below.
    lime::utils::Log::setLevel(lime::utils::Log::kVerboseLevel);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(loadError(preloader), "");
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, "[lime.utils.Preloader] Preloading asset library: default\n"
                      "[lime.utils.Preloader] Loaded asset library: default [1/1]\n"
                      "[lime.utils.Preloader] Preload complete\n");
}

// With a window, reads run on the worker and their results are taken up in later updates.
class AsyncPreloaderTest : public PreloaderTest {
protected:
    // Creating an application with a window is what sends reads to the pool's worker instead of
    // running them inside load().
    void SetUp() override {
        PreloaderTest::SetUp();
        lime_window_config config{};
        config.width = 8;
        config.height = 8;
        app = std::make_unique<lime::app::Application>();
        app->addWindow(
            std::make_shared<lime::ui::Window>(*app, fake.table().lime_window_create(&config), "t"));
    }
    // The base TearDown waits for the worker and resets state while the application still exists;
    // only then is the application destroyed.
    void TearDown() override {
        PreloaderTest::TearDown();
        app.reset();
    }
    // Waiting first ensures the worker's results are ready, so the 16 ms update that follows can
    // take them up.
    void nextUpdate() {
        ThreadPool::shared().waitIdle();
        app->onUpdate.dispatch(16);
    }
    std::unique_ptr<lime::app::Application> app;
};

// The first update registers the library and the second completes it. The total is 3 + 3 + 4 = 10:
// the TEMPLATE entry counts in the sizes but not among the loaded assets ("(1/2)"), and its 4 is
// reached only in the final (10, 10) report.
TEST_F(AsyncPreloaderTest, OpensInLaterUpdatesWithTheVerboseLines) {
    dir.write("assets/a.txt", "aaa");
    dir.write("assets/b.txt", "bbb");
    dir.useManifest(TempAssets::manifestJson({
        entry({{"id", "a"},
               {"path", "assets/a.txt"},
               {"type", "TEXT"},
               {"size", int32_t{3}},
               {"preload", true}}),
        entry({{"id", "b"},
               {"path", "assets/b.txt"},
               {"type", "TEXT"},
               {"size", int32_t{3}},
               {"preload", true}}),
        entry({{"id", "t"}, {"type", "TEMPLATE"}, {"size", int32_t{4}}, {"preload", true}}),
    }));
    lime::utils::Log::setLevel(lime::utils::Log::kVerboseLevel);
    // This preloader belongs to the application, so the updates drive it.
    Preloader& preloader = *app->preloader;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(loadError(preloader), "");
    EXPECT_EQ(Assets::getLibrary("default"), nullptr); // the manifest is still being read
    // While a preload is running, the lookup error adds "or it is not yet preloaded"; after
    // completion it names only the missing library.
    EXPECT_THROW(Assets::getText("x:y"), runtime::Error);
    try {
        Assets::getText("x:y");
    } catch (const runtime::Error& e) {
        EXPECT_EQ(
            e.text(),
            "[lime.utils.Assets] ERROR: There is no asset library named \"x\", or it is not yet preloaded");
    }
    nextUpdate();
    ASSERT_NE(Assets::getLibrary("default"), nullptr); // registered: lookups work from now on
    EXPECT_EQ(completions, 0);
    nextUpdate();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(output, "[lime.utils.Preloader] Preloading asset library: default\n"
                      "[lime.utils.AssetLibrary] Preloading asset: a [TEXT]\n"
                      "[lime.utils.AssetLibrary] Preloading asset: b [TEXT]\n"
                      "[lime.utils.AssetLibrary] Preloading asset: t [TEMPLATE]\n"
                      "[lime.utils.AssetLibrary] Loaded asset: a [TEXT] (1/2)\n"
                      "[lime.utils.AssetLibrary] Loaded asset: b [TEXT] (2/2)\n"
                      "[lime.utils.Preloader] Loaded asset library: default [1/1]\n"
                      "[lime.utils.Preloader] Preload complete\n");
    EXPECT_EQ(progress, (std::vector<std::pair<int32_t, int32_t>>{{3, 10}, {6, 10}, {10, 10}}));
    try {
        Assets::getText("x:y");
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.text(), "[lime.utils.Assets] ERROR: There is no asset library named \"x\"");
    }
}

TEST_F(AsyncPreloaderTest, AFailedPreloadIsRaisedInsideTheUpdate) {
    dir.useManifest(TempAssets::manifestJson(kMissingFileList.asArray()->items));
    EXPECT_EQ(loadError(*app->preloader), "");
    // The first update starts the failing read, and the worker is awaited again so that the second
    // dispatch finds the failure and throws it.
    nextUpdate();
    ThreadPool::shared().waitIdle();
    try {
        app->onUpdate.dispatch(16);
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.text(),
                  "[lime.utils.Preloader] ERROR: Error loading asset \"assets/a.txt\": Cannot load file: " +
                      dir.root() + "/assets/a.txt");
    }
    // A failed preload must not fire onComplete.
    EXPECT_EQ(completions, 0);
}

} // namespace

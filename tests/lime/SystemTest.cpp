// lime.system.System: paths of the running program, the entry-point table, and the exit.
#include "lime/system/System.hpp"
#include "lime/app/Application.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Death tests re-run the test program instead of forking it: earlier tests may have left a
// worker thread running, and a forked copy of a threaded process can hang.
void useThreadsafeDeathTests() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
} // namespace

using lime::system::System;

// The cases cover forward slashes, backslashes, and a mix of both where the final separator of
// either kind wins. For example, "D:\\play/sub\\game.exe" is cut at its last backslash, leaving
// "D:\\play/sub". A file directly under "/" keeps "/" as its directory, and a path with no
// separator, or no characters at all, gives "".
TEST(SystemPaths, DirectoryOfTakesEverythingBeforeTheLastSeparator) {
    struct Case {
        const char* path;
        const char* directory;
    };
    const Case cases[] = {
        {"/opt/game/quillfen", "/opt/game"},
        {"D:\\play\\game.exe", "D:\\play"},
        {"D:\\play/sub\\game.exe", "D:\\play/sub"},
        {"/quillfen", "/"},
        {"quillfen", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(System::directoryOf(c.path), c.directory) << c.path;
}

// Drive-letter paths count as absolute with either slash, whatever the host platform, and are
// returned unchanged. A relative name is joined to the current folder through std::filesystem. An
// empty path gives the current folder itself.
TEST(SystemPaths, AbsolutePathsStayAndRelativeOnesJoinTheWorkingFolder) {
    // Read once and compared as a plain string, so the test relies on the working folder not
    // changing while it runs.
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {"/opt/game", "/opt/game"},
        {"D:\\play", "D:\\play"},
        {"c:/play", "c:/play"},
        {"data", (std::filesystem::current_path() / "data").string()},
        {"", cwd},
    };
    for (const Case& c : cases) EXPECT_EQ(System::toAbsolutePath(c.path), c.expected) << c.path;
}

TEST(SystemPaths, ExecutablePathIsThisTestProgram) {
    const std::string path = System::executablePath();
    ASSERT_FALSE(path.empty());
    // An empty result would make the later checks meaningless, hence the ASSERT before them.
    EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::path(path).stem(), "test_lime"); // test_lime.exe on Windows
}

// Registering only stores the function. The stored pointer is the same object as fn, and calls
// staying 0 shows that nothing invoked it.
TEST(SystemEntryPoints, RegisteringStoresTheFunctionUnderItsName) {
    int calls = 0;
    auto fn = std::make_shared<const runtime::Function>([&](const std::vector<runtime::Dynamic>&) {
        ++calls;
        return runtime::Dynamic();
    });
    System::registerEntryPoint("quillfen", fn);
    const runtime::FunctionPtr* stored = System::applicationEntryPoint().get("quillfen");
    // get yields a pointer to the stored FunctionPtr, so it is checked before being dereferenced.
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->get(), fn.get());
    EXPECT_EQ(calls, 0);
}

// The listener's line can reach the matcher only if System::exit calls the Application's onExit
// listeners with the code before the process ends with status 7.
TEST(SystemExitDeathTest, EndsTheProcessWithTheCodeAfterOnExit) {
    // The style must be set before EXPECT_EXIT, since it decides how the child process is started.
    useThreadsafeDeathTests();
    EXPECT_EXIT(
        {
            // Buffered: the line shows only if exit flushes the streams.
            static char buffer[4096];
            std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
            lime::app::Application app;
            app.onExit.add([](int code) { std::fprintf(stderr, "onExit %d\n", code); });
            System::exit(7);
        },
        testing::ExitedWithCode(7), "onExit 7");
}

TEST(SystemExitDeathTest, WithoutAnApplicationStillEnds) {
    useThreadsafeDeathTests();
    // No Application exists here, so there are no onExit listeners. The empty pattern matches any
    // stderr output, and only the exit code 0 is checked.
    EXPECT_EXIT(System::exit(0), testing::ExitedWithCode(0), "");
}

// Cancelling from inside the listener makes System::exit return to its caller instead of ending
// the process. That is why this is an ordinary test rather than a death test.
TEST(SystemExit, ACancelledExitReturns) {
    lime::app::Application app;
    int heard = -1;
    app.onExit.add([&](int code) {
        heard = code;
        app.onExit.cancel();
    });
    System::exit(3);
    // heard shows that the listener received 3 before it cancelled.
    EXPECT_EQ(heard, 3);
}

// The media layer's message formats.
#include "lime/utils/Log.hpp"
#include "lime/LimeClasses.hpp"
#include "runtime/Error.hpp"

#include <gtest/gtest.h>

namespace {

using lime::utils::Log;

// FAIL is reached only if error returns. The thrown text has the form "[tag] ERROR: message", and
// the thrown value is a string.
TEST(Log, ErrorsAreThrownAsTaggedText) {
    try {
        Log::error("lime.utils.Assets", "There is no asset library named \"x\"");
        FAIL();
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.text(), "[lime.utils.Assets] ERROR: There is no asset library named \"x\"");
        EXPECT_TRUE(e.value().isString());
    }
}

// The level is shared by every test, so it is set back to the default after the loop. At levels 3
// to 5 the warning always prints, and the verbose line appears only at 5.
TEST(Log, WarningsPrintAtEveryLevelAndVerboseLinesOnlyFromFive) {
    for (int level : {3, 4, 5}) {
        Log::setLevel(level);
        ::testing::internal::CaptureStdout();
        Log::warn("lime.utils.AssetLibrary", "Could not find library type: X");
        Log::verbose("lime.utils.Preloader", "Preload complete");
        const std::string out = ::testing::internal::GetCapturedStdout();
        std::string expected = "[lime.utils.AssetLibrary] WARNING: Could not find library type: X\n";
        if (level >= 5) expected += "[lime.utils.Preloader] Preload complete\n";
        EXPECT_EQ(out, expected) << "level " << level;
    }
    Log::setLevel(Log::kDefaultLevel);
}

} // namespace

// Registering the classes keeps whatever level was set before it, here the verbose one.
TEST(Log, RegisteringTheClassesLeavesTheLevelAlone) {
    Log::setLevel(Log::kVerboseLevel);
    lime::registerClasses();
    EXPECT_EQ(Log::level(), Log::kVerboseLevel);
}

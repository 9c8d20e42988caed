// quillfen.exe started without its native module: the "Error" report and exit code -1.
#include "windows/ChildProcess.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(WindowsExecutable, WithoutTheNativeModuleReportsItAndEndsWithMinusOne) {
    const fs::path game = fs::absolute(QUILLFEN_GAME_DIR).make_preferred();
    ASSERT_TRUE(fs::exists(game / "quillfen.exe")) << game;
    // The program alone in a folder of its own: the game folder has the module beside it.
    const fs::path working =
        fs::temp_directory_path() / ("quillfen-start-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(working);
    fs::copy_file(game / "quillfen.exe", working / "quillfen.exe", fs::copy_options::overwrite_existing);
    const testsupport::ChildResult run = testsupport::runChild(working / "quillfen.exe", L"", working);
    std::error_code ignored; // see runChild
    fs::remove_all(working, ignored);
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(-1));
    // Without a display Wine shows no box, so the text reaches standard error.
    EXPECT_NE(run.output.find("Could not load module lime@lime_app_exec"), std::string::npos) << run.output;
}

TEST(WindowsExecutable, AsksSwitchableGraphicsDriversForTheFastGpu) {
    const fs::path exe = fs::absolute(QUILLFEN_GAME_DIR).make_preferred() / "quillfen.exe";
    // Mapped for its exports only: no imports resolved, no code run.
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(module, nullptr) << exe;
    for (const char* name : {"NvOptimusEnablement", "AmdPowerXpressRequestHighPerformance"}) {
        const auto* value =
            static_cast<const std::uint32_t*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
        ASSERT_NE(value, nullptr) << name << " is not exported";
        EXPECT_EQ(*value, 1u) << name;
    }
    FreeLibrary(module);
}

// quillfen.exe started without its native module: the "Error" report and exit code -1.
#include "windows/ChildProcess.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// Without a module, or with one of another build whose entry points all abort when called: the
// same report and exit code, with the reason on standard error and nothing of the module run.
TEST(WindowsExecutable, WithoutItsNativeModuleReportsItAndEndsWithMinusOne) {
    const fs::path game = fs::absolute(QUILLFEN_GAME_DIR).make_preferred();
    ASSERT_TRUE(fs::exists(game / "quillfen.exe")) << game;
    const struct {
        const char* module; // beside the test program; nullptr for none
        const char* reason; // after the module's path
    } cases[] = {
        {nullptr, ""}, // the system loader's text follows
        {"quillfen_foreign_module.dll", "no interface version (lime_api_version), this program wants 0x"},
        {"quillfen_foreign_version_module.dll",
         "interface version 0x0123456789abcdef, this program wants 0x"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module ? c.module : "no module");
        // The program alone in a folder of its own, or with the module beside it; a folder for
        // each case, since the capture of the one before may still be held (see runChild).
        const fs::path working =
            fs::temp_directory_path() /
            ("quillfen-start-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(index++));
        fs::create_directories(working);
        fs::copy_file(game / "quillfen.exe", working / "quillfen.exe", fs::copy_options::overwrite_existing);
        if (c.module)
            fs::copy_file(testsupport::besideThisProgram(c.module), working / "lime.dll",
                          fs::copy_options::overwrite_existing);
        const testsupport::ChildResult run = testsupport::runChild(working / "quillfen.exe", L"", working);
        std::error_code ignored; // see runChild
        fs::remove_all(working, ignored);
        EXPECT_EQ(run.exitCode, static_cast<DWORD>(-1));
        // Without a display Wine shows no box, so the text reaches standard error.
        EXPECT_NE(run.output.find("Could not load module lime@lime_app_exec"), std::string::npos)
            << run.output;
        // The program's folder as the program names it, then why its lime.dll was not taken.
        const size_t line = run.output.find("Native module not loaded: ");
        EXPECT_NE(run.output.find(std::string("\\lime.dll: ") + c.reason, line), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find(" called"), std::string::npos) << run.output;
    }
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

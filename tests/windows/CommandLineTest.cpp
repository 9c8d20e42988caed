// The command line on Windows: read in UTF-8 from GetCommandLineW and split like any other text,
// as a started program sees it.
#include "ChildProcess.hpp"
#include "lime/system/WideText.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::filesystem::path besideTests(const wchar_t* name) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path() / name;
}

TEST(WindowsCommandLine, AStartedProgramReadsItsArgumentsFromTheCommandLineText) {
    struct Case {
        const wchar_t* arguments;
        const char* printed;
    } cases[] = {
        {L"", ""},
        {L"-v --window-width=640", "[-v]\n[--window-width=640]\n"},
        {L"\"a b\" \"\" c", "[a b]\n[]\n[c]\n"},
        {L"a\\\\\\\"b \\\\\"c d\"", "[a\\\"b]\n[\\c d]\n"},
        {L"--window-title=\"x y\"", "[--window-title=x y]\n"},
        // Outside every ANSI code page but the Japanese one.
        {L"--name=\u30b2\u30fc\u30e0", "[--name=\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0]\n"},
    };
    const auto probe = besideTests(L"windows_arguments_probe.exe");
    for (const Case& c : cases) {
        const auto result = testsupport::runChild(probe, c.arguments, std::filesystem::temp_directory_path());
        std::string printed = result.output; // standard output in text mode ends lines with CR LF
        for (auto at = printed.find("\r\n"); at != std::string::npos; at = printed.find("\r\n", at))
            printed.erase(at, 1);
        EXPECT_EQ(result.exitCode, 0u);
        EXPECT_EQ(printed, c.printed) << lime::system::narrow(c.arguments);
    }
}

} // namespace

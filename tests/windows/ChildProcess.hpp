// Runs a program to its end in a given working folder, with standard output and standard error
// captured together, and finds the programs beside the test, for the Windows-only tests.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testsupport {

struct ChildResult {
    DWORD exitCode = 0;
    std::string output;
};

// A file in the folder of the running test program.
inline std::filesystem::path besideThisProgram(const char* file) {
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, 32768);
    return std::filesystem::path(std::wstring(path, length)).parent_path() / file;
}

inline ChildResult runChild(const std::filesystem::path& program, const std::wstring& arguments,
                            const std::filesystem::path& workingFolder) {
    const std::filesystem::path capture =
        workingFolder.parent_path() / (workingFolder.filename().wstring() + L".out");
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE file = CreateFileW(capture.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + capture.string());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = file;
    startup.hStdError = file;
    std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, workingFolder.c_str(), &startup, &process);
    CloseHandle(file);
    if (!started) throw std::runtime_error("cannot start " + program.string());
    WaitForSingleObject(process.hProcess, INFINITE);
    ChildResult result;
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::ostringstream text;
    text << std::ifstream(capture, std::ios::binary).rdbuf();
    result.output = text.str();
    // A process the child started may hold the inherited file a little longer (Wine's helpers
    // do); a capture left behind in the temporary folder does no harm.
    std::error_code ignored;
    for (int attempt = 0; attempt < 50 && !std::filesystem::remove(capture, ignored) && ignored; ++attempt)
        Sleep(100);
    return result;
}

} // namespace testsupport

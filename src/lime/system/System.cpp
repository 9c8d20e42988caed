#include "lime/system/System.hpp"

#include "lime/app/Application.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace lime::system {

namespace {
bool isSeparator(char c) { return c == '/' || c == '\\'; }
} // namespace

void System::__registerEntryPoint(const std::string& name, const runtime::FunctionPtr& fn) {
    __applicationEntryPoint().set(name, fn);
}

runtime::StringKeyMap<runtime::FunctionPtr>& System::__applicationEntryPoint() {
    static runtime::StringKeyMap<runtime::FunctionPtr> table;
    return table;
}

void System::exit(int code) {
    if (app::Application* current = app::Application::current()) {
        current->onExit.dispatch(code);
        if (current->onExit.isCanceled()) return;
    }
    std::fflush(nullptr);
    // At once: the native loop may still be on the stack, so no static destructors may run.
    std::_Exit(code);
}

void System::__parseArguments(const runtime::ObjectPtr&) {}

std::string System::executablePath() {
#ifdef _WIN32
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
#else
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
#endif
}

std::string System::directoryOf(const std::string& path) {
    for (size_t i = path.size(); i-- > 0;)
        if (isSeparator(path[i])) return path.substr(0, i == 0 ? 1 : i); // "/x" lies in "/"
    return "";
}

std::string System::toAbsolutePath(const std::string& path) {
    const bool rooted = !path.empty() && isSeparator(path[0]);
    const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                       isSeparator(path[2]);
    if (rooted || drive) return path;
    std::error_code error;
    const std::string cwd = std::filesystem::current_path(error).string();
    if (error) return path;
#ifdef _WIN32
    const char separator = '\\';
#else
    const char separator = '/';
#endif
    if (path.empty()) return cwd;
    return cwd + separator + path;
}

} // namespace lime::system

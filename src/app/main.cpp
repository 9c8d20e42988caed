// The process entry: connects the standard streams, then, inside one error guard, registers
// every class, loads the native module and runs ApplicationMain.main. The media layer reads the
// arguments itself: on Windows from the command line, elsewhere from the argv kept here. An error that
// reaches the guard is shown in the "Error" box and the process ends with -1.
#include "app/AppClasses.hpp"
#include "app/ApplicationMain.hpp"
#include "lime/LimeClasses.hpp"
#include "lime/system/NativeLibrary.hpp"
#include "lime/system/System.hpp"
#include "lime/utils/Log.hpp"
#include "openfl/OpenflClasses.hpp"
#include "runtime/Error.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#ifdef _WIN32
#include "lime/system/WideText.hpp"

#include <io.h>
#include <windows.h>

// Ask switchable-graphics drivers for the high-performance GPU.
extern "C" {
__declspec(dllexport) DWORD NvOptimusEnablement = 1;
__declspec(dllexport) int AmdPowerXpressRequestHighPerformance = 1;
}
#else
#include <SDL_messagebox.h>
#endif

namespace {

#ifdef _WIN32
bool streamConnected(FILE* stream) {
    const int fd = _fileno(stream);
    return fd >= 0 && _get_osfhandle(fd) >= 0;
}

// Looked up by name: the program must start on systems where these are missing.
void attachParentConsole() {
    HMODULE kernel = GetModuleHandleA("kernel32");
    if (!kernel) return;
    using AttachConsoleFn = BOOL(WINAPI*)(DWORD);
    using GetConsoleWindowFn = HWND(WINAPI*)();
    // Through void*: FARPROC and the real signatures differ, which the compiler rightly flags.
    auto attach =
        reinterpret_cast<AttachConsoleFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "AttachConsole")));
    auto consoleWindow = reinterpret_cast<GetConsoleWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "GetConsoleWindow")));
    if (!attach || !consoleWindow || !attach(ATTACH_PARENT_PROCESS) || !consoleWindow()) return;
    FILE* reopened = nullptr;
    if (!streamConnected(stdout)) freopen_s(&reopened, "CONOUT$", "w", stdout);
    if (!streamConnected(stderr)) freopen_s(&reopened, "CONOUT$", "w", stderr);
    if (!streamConnected(stdin)) freopen_s(&reopened, "CONIN$", "r", stdin);
}

// An OK box answers IDOK however it is closed; anything else (0, or -1 from Wine without a
// display) means no box was shown, and the text goes to standard error instead. The text is UTF-8
// (it may name a file), so the box is given its wide form.
void showErrorBox(const std::string& text) {
    if (MessageBoxW(nullptr, lime::system::widen(text).c_str(), L"Error", MB_OK) != IDOK)
        std::fprintf(stderr, "Error: %s\n", text.c_str());
}
#else
void attachParentConsole() {}

// Where no box can be shown (no display, or an X server without core fonts), the text goes to
// standard error instead, followed by SDL's reason, so that a missing box names its cause.
void showErrorBox(const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "Error: %s\n", text.c_str());
        std::fprintf(stderr, "(the message box could not be shown: %s)\n", SDL_GetError());
    }
}
#endif

void setUpStreams() {
    attachParentConsole();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}

int run() {
    try {
        // The log's level is fixed before anything may log.
        lime::utils::Log::setLevel(lime::utils::Log::levelFor(lime::system::System::programArguments()));
        lime::registerClasses();
        openfl::registerClasses();
        registerAppClasses();
        lime::system::NativeLibrary::load("lime");
        ApplicationMain::main();
        return 0;
    } catch (const std::exception& e) {
        showErrorBox(runtime::errorText(e));
    } catch (...) {
        showErrorBox("Unknown error");
    }
    return -1;
}

// Ends the process as System::exit does: the native module has no shutdown, so nothing (static
// destructors, exit handlers) may run against its state after this point.
[[noreturn]] void endProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

#ifdef _WIN32
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    setUpStreams();
    endProcess(run());
}
#else
int main(int argc, char** argv) {
    lime::system::System::setArgumentVector(argc, argv);
    setUpStreams();
    endProcess(run());
}
#endif

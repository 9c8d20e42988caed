#include "lime/system/NativeLibrary.hpp"

#include "lime/system/NativeApi.hpp"
#include "lime/system/System.hpp"
#include "runtime/Error.hpp"

#include <cstdint>
#include <cstdio>

#ifdef _WIN32
#include "lime/system/WideText.hpp"

#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace lime::system {

namespace {

#ifdef _WIN32
constexpr const char* platformSuffix = ".dll";
constexpr char pathSeparator = '\\';

// Safe search where the system has it: the program's folder and the system folders, never the
// working folder. Older systems lack the flags: there the working folder is dropped from the
// classic search instead.
DWORD searchFlags() {
    static const DWORD flags = [] {
        using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
        HMODULE kernel = GetModuleHandleW(L"kernel32");
        auto setDefault = kernel ? reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
                                       GetProcAddress(kernel, "SetDefaultDllDirectories")))
                                 : nullptr;
        if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS))
            return DWORD{LOAD_LIBRARY_SEARCH_DEFAULT_DIRS};
        SetDllDirectoryW(L"");
        return DWORD{0};
    }();
    return flags;
}

void* openLibrary(const std::string& path) {
    std::wstring file = widen(path);
    // A name without an extension means that file: without the dot, Windows would add ".dll".
    const size_t base = file.find_last_of(L"\\/");
    if (file.find(L'.', base == std::wstring::npos ? 0 : base + 1) == std::wstring::npos) file += L'.';
    return reinterpret_cast<void*>(LoadLibraryExW(file.c_str(), nullptr, searchFlags()));
}
// The system loader's reason for the last failed open, with the file it was about.
std::string openError(const std::string& path) {
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length ? narrow(std::wstring_view(text, length)) : "";
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
        reason.pop_back();
    return path + ": " + reason + " (error " + std::to_string(code) + ")";
}
void* findSymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
#else
constexpr const char* platformSuffix = ".so";
constexpr char pathSeparator = '/';
void* openLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
// dlerror's text names the file itself.
std::string openError(const std::string& path) {
    const char* reason = dlerror();
    return reason ? reason : path + ": not opened";
}
void* findSymbol(void* library, const char* name) { return dlsym(library, name); }
void closeLibrary(void* library) { dlclose(library); }
#endif

// Owns a library until it is installed; an installed one is never closed.
class LibraryHandle {
public:
    explicit LibraryHandle(void* handle) : handle_(handle) {}
    LibraryHandle(const LibraryHandle&) = delete;
    LibraryHandle& operator=(const LibraryHandle&) = delete;
    ~LibraryHandle() {
        if (handle_) closeLibrary(handle_);
    }
    void* get() const { return handle_; }
    void keepLoaded() { handle_ = nullptr; }

private:
    void* handle_;
};

struct Loaded {
    NativeApi table;
    bool done = false;
};

Loaded& loaded() {
    static Loaded state;
    return state;
}

constexpr const char* versionSymbol = "lime_api_version";
constexpr const char* refusedLine = "Native module not loaded: ";

std::string hex(uint64_t value) {
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Why the library is not one of this build, or "" when it is. Read as data: nothing of a module
// of another build runs before it is refused.
std::string versionMismatch(void* library, const std::string& path) {
    const auto* found = static_cast<const uint64_t*>(findSymbol(library, versionSymbol));
    const uint64_t wanted = lime_api_version_of_this_build();
    if (!found)
        return path + ": no interface version (" + versionSymbol + "), this program wants " + hex(wanted);
    if (*found != wanted)
        return path + ": interface version " + hex(*found) + ", this program wants " + hex(wanted);
    return "";
}

// The first candidate that opens, or nullptr; why each one before it was not taken is added to
// `reasons`. A module that opens but is of another build ends the search as one that does not.
void* openFirst(const std::string& name, std::vector<std::string>& reasons) {
    const std::string programDirectory = System::directoryOf(System::executablePath());
    for (const std::string& path : NativeLibrary::candidates(name, programDirectory)) {
        LibraryHandle library(openLibrary(path));
        if (!library.get()) {
            reasons.push_back(openError(path));
            continue;
        }
        const std::string mismatch = versionMismatch(library.get(), path);
        if (!mismatch.empty()) {
            reasons.push_back(mismatch);
            return nullptr;
        }
        void* opened = library.get();
        library.keepLoaded();
        return opened;
    }
    return nullptr;
}

// The reasons on standard error, then the error that start-up reports.
[[noreturn]] void refuse(const std::string& text, const std::vector<std::string>& reasons) {
    for (const std::string& reason : reasons) std::fprintf(stderr, "%s%s\n", refusedLine, reason.c_str());
    runtime::throwError(text);
}

// Fills the table from the library; returns the name of the first missing entry point or "".
std::string resolveAll(void* library, NativeApi& table) {
#define LIME_NATIVE_RESOLVE(ret, fn, params, ...)                                                            \
    table.fn = reinterpret_cast<ret(*) params>(findSymbol(library, #fn));                                    \
    if (!table.fn) return #fn;
    LIME_NATIVE_API(LIME_NATIVE_RESOLVE)
#undef LIME_NATIVE_RESOLVE
    return "";
}

} // namespace

std::vector<std::string> NativeLibrary::candidates(const std::string& name, const std::string& programDir) {
    const std::string files[] = {name + platformSuffix, name + ".ndll", name};
    std::vector<std::string> out;
    if (!programDir.empty())
        for (const std::string& file : files) out.push_back(programDir + pathSeparator + file);
    for (const std::string& file : files) out.push_back(file);
    return out;
}

std::string NativeLibrary::lastError() {
    const char* text = nativeInstalled() ? native().lime_get_error() : nullptr;
    return text ? text : "";
}

std::string NativeLibrary::failureText(const std::string& name, const std::string& entryPoint) {
    return "Could not load module " + name + "@" + entryPoint;
}

void NativeLibrary::load(const std::string& name) {
    Loaded& state = loaded();
    if (state.done) return;
    int count = 0;
    const char* const* names = nativeEntryPointNames(&count);
    std::vector<std::string> reasons;
    LibraryHandle library(openFirst(name, reasons));
    if (!library.get()) refuse(failureText(name, names[0]), reasons);
    NativeApi table;
    const std::string missing = resolveAll(library.get(), table);
    if (!missing.empty()) runtime::throwError(failureText(name, missing));
    library.keepLoaded();
    state.table = table;
    state.done = true;
    installNative(&state.table);
}

} // namespace lime::system

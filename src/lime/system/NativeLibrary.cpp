#include "lime/system/NativeLibrary.hpp"

#include "lime/system/NativeApi.hpp"
#include "lime/system/System.hpp"
#include "runtime/Error.hpp"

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
void* findSymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
#else
constexpr const char* platformSuffix = ".so";
constexpr char pathSeparator = '/';
void* openLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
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

void* openFirst(const std::string& name) {
    const std::string programDirectory = System::directoryOf(System::executablePath());
    for (const std::string& path : NativeLibrary::candidates(name, programDirectory))
        if (void* handle = openLibrary(path)) return handle;
    return nullptr;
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

std::string NativeLibrary::failureText(const std::string& name, const std::string& entryPoint) {
    return "Could not load module " + name + "@" + entryPoint;
}

void NativeLibrary::load(const std::string& name) {
    Loaded& state = loaded();
    if (state.done) return;
    int count = 0;
    const char* const* names = nativeEntryPointNames(&count);
    LibraryHandle library(openFirst(name));
    if (!library.get()) runtime::throwError(failureText(name, names[0]));
    NativeApi table;
    const std::string missing = resolveAll(library.get(), table);
    if (!missing.empty()) runtime::throwError(failureText(name, missing));
    library.keepLoaded();
    state.table = table;
    state.done = true;
    installNative(&state.table);
}

} // namespace lime::system

// The Windows side of loading the real native module, kept out of the headers so that no test
// file sees <windows.h> and its macros.
#pragma once

#ifdef _WIN32

#include <filesystem>

namespace testsupport {

// Loads the module for the life of the process, as the program does; throws with the reason.
void* loadWindowsModule(const std::filesystem::path& path);
// An exported function of the loaded module, or nullptr.
void* exportedFunction(void* module, const char* name);
// True while a module of this file name is loaded.
bool windowsModuleLoaded(const wchar_t* name);
// A function linked into the loaded module of this file name without being exported (SDL in
// lime.dll), found in the module file's symbol table as a debugger finds it; nullptr when the
// table has no such external function. Throws when the module is not loaded or has no table.
void* linkedFunction(const wchar_t* module, const char* name);

} // namespace testsupport

#endif

/* A stand-in for the native module with this build's interface version (linked in beside this
 * file) and only its first entry point. Loading it writes "loaded <its own path>" to standard
 * output, so a test can tell which planted copy was opened. */
#include <windows.h>

__declspec(dllexport) int lime_app_exec(void) { return 0; }

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t path[4096];
    char line[3 * 4096 + 16] = "loaded ";
    const DWORD length = GetModuleFileNameW(self, path, 4096);
    int size = 7 + WideCharToMultiByte(CP_UTF8, 0, path, (int)length, line + 7, 3 * 4096, NULL, NULL);
    line[size++] = '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, (DWORD)size, &written, NULL);
    return TRUE;
}

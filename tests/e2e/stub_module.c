/* A stand-in for the native module with this build's interface version (linked in beside this
 * file) and only the first entry point. Loading it runs its constructor, which writes "loaded" to
 * the file named by QUILLFEN_STUB_MARKER (when set), so a test can tell whether the program
 * opened it at all. */
#include <stdio.h>
#include <stdlib.h>

__attribute__((constructor)) static void announceLoad(void) {
    const char* marker = getenv("QUILLFEN_STUB_MARKER");
    if (!marker) return;
    FILE* file = fopen(marker, "w");
    if (!file) return;
    fputs("loaded\n", file);
    fclose(file);
}

__attribute__((visibility("default"))) int lime_app_exec(void) { return 0; }

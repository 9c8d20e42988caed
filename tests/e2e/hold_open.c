/* Preloaded into the game by the cases that need its loading display to stay: an open of a path
   ending in QUILLFEN_HOLD_OPEN never returns, so the loading thread waits there for ever while
   the main thread goes on drawing. Every other open goes to the C library. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void hold_if_named(const char* path) {
    const char* held = getenv("QUILLFEN_HOLD_OPEN");
    if (!held || !*held || !path) return;
    const size_t length = strlen(path), tail = strlen(held);
    if (length < tail || strcmp(path + length - tail, held) != 0) return;
    for (;;) pause();
}

typedef int (*open_function)(const char*, int, ...);

static int forward(const char* name, const char* path, int flags, mode_t mode) {
    hold_if_named(path);
    open_function next = (open_function)dlsym(RTLD_NEXT, name);
    return next(path, flags, mode);
}

static mode_t mode_of(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(arguments, int) : 0;
}

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_of(flags, arguments);
    va_end(arguments);
    return forward("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_of(flags, arguments);
    va_end(arguments);
    return forward("open64", path, flags, mode);
}

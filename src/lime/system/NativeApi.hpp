// The native module's entry points as one table, filled by the loader at start-up (or by a
// test's in-process fake). Everything in the program that needs the native half calls through
// native(); nothing else includes a platform header.
#pragma once

#include "native/api.h"

#include <string>

namespace lime::system {

struct NativeApi {
#define LIME_NATIVE_FIELD(ret, name, params, ...) ret(*name) params = nullptr;
    LIME_NATIVE_API(LIME_NATIVE_FIELD)
#undef LIME_NATIVE_FIELD
};

// The table in use. Calling through an entry that is still null is a programming error, and so
// is a call from another thread than the installer's (asserted).
const NativeApi& native();
// Installs a table (the loader's, or a test fake), on the main thread. The table must stay alive
// while in use.
void installNative(const NativeApi* api);
bool nativeInstalled();

// Every entry point's name, in the table's order.
const char* const* nativeEntryPointNames(int* count);

} // namespace lime::system

/*
 * Keeps the one installed native table and the thread that installed it. native() asserts both
 * before returning the table, so installNative must come first, on the thread that makes every
 * later call.
 */
#include "lime/system/NativeApi.hpp"

#include <cassert>
#include <thread>

namespace lime::system {

namespace {
const NativeApi* installed = nullptr;
std::thread::id mainThread; // the installer's: every entry point runs on the main thread
// Expands each entry of the API list to its quoted name, so entryNames follows the table's field
// order.
#define LIME_NATIVE_NAME(ret, name, params, ...) #name,
const char* const entryNames[] = {LIME_NATIVE_API(LIME_NATIVE_NAME)};
#undef LIME_NATIVE_NAME
} // namespace

const NativeApi& native() {
    assert(installed && "native module not loaded: call NativeLibrary::load (or install a fake) first");
    assert(std::this_thread::get_id() == mainThread &&
           "native table used off the main thread: hand the work to the main thread's completion");
    return *installed;
}

void installNative(const NativeApi* api) {
    installed = api;
    mainThread = std::this_thread::get_id();
}
bool nativeInstalled() { return installed != nullptr; }

const char* const* nativeEntryPointNames(int* count) {
    *count = static_cast<int>(sizeof entryNames / sizeof entryNames[0]);
    return entryNames;
}

} // namespace lime::system

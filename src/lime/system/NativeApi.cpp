#include "lime/system/NativeApi.hpp"

#include <cassert>

namespace lime::system {

namespace {
const NativeApi* installed = nullptr;
#define LIME_NATIVE_NAME(ret, name, params, ...) #name,
const char* const entryNames[] = {LIME_NATIVE_API(LIME_NATIVE_NAME)};
#undef LIME_NATIVE_NAME
} // namespace

const NativeApi& native() {
    assert(installed && "native module not loaded: call NativeLibrary::load (or install a fake) first");
    return *installed;
}

void installNative(const NativeApi* api) { installed = api; }
bool nativeInstalled() { return installed != nullptr; }

const char* const* nativeEntryPointNames(int* count) {
    *count = static_cast<int>(sizeof entryNames / sizeof entryNames[0]);
    return entryNames;
}

} // namespace lime::system

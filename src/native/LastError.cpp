/*
 * Keeps one fixed 512-byte text that each setLastError overwrites through snprintf, truncated and
 * always terminated; lastError and lime_get_error return that same buffer.
 */
#include "native/LastError.hpp"

#include "native/Entries.hpp"

#include <cstdio>

namespace native {

namespace {
char text[512] = "";
} // namespace

void setLastError(const char* entry, const char* what) noexcept {
    std::snprintf(text, sizeof text, "%s: %s", entry, what ? what : "");
}

const char* lastError() noexcept { return text; }

} // namespace native

namespace native::entry {

const char* lime_get_error() { return native::lastError(); }

} // namespace native::entry

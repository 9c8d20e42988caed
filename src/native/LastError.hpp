// The module's last error text, which lime_get_error returns: written by the entry guard and by
// entry points that fail. Writing it never allocates, so the guard may write it after an
// allocation failure. Main thread only, like the entry points.
#pragma once

namespace native {

// "<entry>: <what>", cut to the buffer's length.
void setLastError(const char* entry, const char* what) noexcept;
const char* lastError() noexcept;

} // namespace native

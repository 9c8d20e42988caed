// A walk over a JPEG stream's markers, to tell a complete stream from a cut-off one.
#pragma once

#include <cstddef>

namespace native {

// True when the data is a JPEG stream whose segments and scans all end inside the data and that
// reaches its end-of-image marker.
bool jpegStreamComplete(const unsigned char* data, size_t size);

} // namespace native

// Conversion of decimal number texts to doubles, independent of the C locale. Shared by the
// JSON reader and the value serialization reader.
#pragma once

#include <cstddef>
#include <string_view>

namespace runtime {

// Reads the longest leading part of `text` that forms a decimal number: an optional sign, digits
// with an optional decimal point (at least one digit before the exponent), an optional exponent
// of "e" or "E" with optional sign and digits. Values beyond the double range give an infinity
// or zero of the right sign. When no number forms, gives NaN. `used` (optional) receives the
// count of bytes that formed the number (0 when none).
double parseDecimalFloat(std::string_view text, size_t* used = nullptr);

} // namespace runtime

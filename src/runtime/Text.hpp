// Text helpers shared by the text player and the game flow. Texts are byte strings (UTF-8 by
// convention); a nullable text is std::optional<std::string>, std::nullopt standing for null.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

using NullableString = std::optional<std::string>;

// Removes the bytes 9 to 13 and 32 from both ends; null stays null.
std::string trimWhitespace(std::string_view text);
NullableString trimWhitespace(const NullableString& text);

// The pieces between the occurrences of sep, empty pieces included; a text without sep, the
// empty text and null give exactly one piece (the text, or "" for null). An empty sep splits
// into single bytes.
std::vector<std::string> splitText(std::string_view text, std::string_view sep);
std::vector<std::string> splitText(const NullableString& text, std::string_view sep);

// A signed 32-bit integer, or nullopt for no number.
// "0x"/"0X" first: the rest is unsigned hexadecimal after optional white space, a sign and one
// more "0x"; "-" negates modulo 2^32; more than 32 bits gives -1, no digit 0; the bit pattern is
// read as signed. Otherwise decimal after optional white space and sign, clamped to 32 bits;
// no digit gives nullopt. Reading stops at the first character that is no digit.
std::optional<int32_t> parseInteger(std::string_view text);
// The decimal form alone: "0x" reads as 0.
std::optional<int32_t> parseDecimalInteger(std::string_view text);

} // namespace runtime

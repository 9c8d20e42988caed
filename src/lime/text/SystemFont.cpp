/*
 * Finds installed font files through the native module, either by family or by code point. Both
 * lookups go through one helper that lends the native call a fixed buffer and turns the length it
 * returns into a path or nothing.
 */
#include "lime/text/SystemFont.hpp"

#include "lime/system/NativeApi.hpp"

#include <array>

namespace lime::text {

namespace {
// The path that `find` (out, capacity) writes, or nothing.
template <class Find> std::optional<std::string> pathFrom(const Find& find) {
    std::array<char, 4096> path{};
    const int length = find(path.data(), static_cast<int>(path.size()));
    // A length of zero or less means no match. A length that reaches the buffer's size of 4096 is
    // taken as cut short and rejected, so a returned path is always shorter than the buffer.
    if (length <= 0 || length >= static_cast<int>(path.size())) return std::nullopt;
    return std::string(path.data(), static_cast<size_t>(length));
}
} // namespace

bool SystemFont::available() { return system::nativeInstalled(); }

std::optional<std::string> SystemFont::fileFor(const std::string& family) {
    return pathFrom([&](char* out, int capacity) {
        return system::native().lime_font_find_fallback(family.c_str(), out, capacity);
    });
}

std::optional<std::string> SystemFont::fileWith(char32_t codepoint) {
    return pathFrom([&](char* out, int capacity) {
        return system::native().lime_font_find_for_char(static_cast<uint32_t>(codepoint), out, capacity);
    });
}

} // namespace lime::text

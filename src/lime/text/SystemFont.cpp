#include "lime/text/SystemFont.hpp"

#include "lime/system/NativeApi.hpp"

#include <array>

namespace lime::text {

bool SystemFont::available() { return system::nativeInstalled(); }

std::optional<std::string> SystemFont::fileFor(const std::string& family) {
    std::array<char, 4096> path{};
    const int length =
        system::native().lime_font_find_fallback(family.c_str(), path.data(), static_cast<int>(path.size()));
    if (length <= 0 || length >= static_cast<int>(path.size())) return std::nullopt;
    return std::string(path.data(), static_cast<size_t>(length));
}

} // namespace lime::text

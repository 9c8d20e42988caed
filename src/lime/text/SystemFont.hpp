// lime.text.SystemFont: the fonts installed on the system, found through the native module
// (fontconfig on Linux, the registry's font list on Windows). Main thread only.
#pragma once

#include <optional>
#include <string>

namespace lime::text {

class SystemFont final {
public:
    // Whether fonts can be opened at all: false until the native module is loaded.
    static bool available();
    // The file of the system font that best matches the family; nothing when there is none.
    static std::optional<std::string> fileFor(const std::string& family);
    // The file of an installed font that holds the code point; nothing when none does.
    static std::optional<std::string> fileWith(char32_t codepoint);
};

} // namespace lime::text

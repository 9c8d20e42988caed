// lime.text.SystemFont: the fonts installed on the system, found through the native module
// (fontconfig's best match on Linux). Main thread only.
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
};

} // namespace lime::text

// One "--window-" command-line option: the attribute it sets (of the window attributes or of
// their context attributes) and how its value text converts. The options are one table, looked
// up by the name after "--window-" (exact, case-sensitive).
#pragma once

#include "runtime/Dynamic.hpp"

#include <string_view>

namespace lime::system {

struct WindowOption {
    enum class Conversion {
        Flag,       // true only for "true"
        Integer,    // runtime::parseInteger; null when no number
        Background, // null for "" and "null", otherwise as Integer
        Text,       // unchanged
    };

    const char* name;
    bool inContext; // false: a window attribute
    const char* attribute;
    Conversion conversion;

    // The option of that name, or nullptr.
    static const WindowOption* find(std::string_view name);
    runtime::Dynamic convert(std::string_view value) const;
};

} // namespace lime::system

// lime.utils.Log: the media layer's messages. An error is thrown as the plain text
// "[" class "] ERROR: " message; a warning is printed on standard output as
// "[" class "] WARNING: " message; verbose lines "[" class "] " message print only at level 5 or
// more. The level is fixed during start-up (3 unless the command line asks for verbose lines).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lime::utils {

class Log {
public:
    static constexpr int kDefaultLevel = 3;
    static constexpr int kVerboseLevel = 5;

    static int level();
    static void setLevel(int level);
    // kVerboseLevel when some argument is exactly "-v" or "-verbose", kDefaultLevel otherwise.
    static int levelFor(const std::vector<std::string>& arguments);

    static std::string errorText(std::string_view className, std::string_view message);
    // Throws runtime::Error over the text of errorText.
    [[noreturn]] static void error(std::string_view className, std::string_view message);
    static void warn(std::string_view className, std::string_view message);
    static void verbose(std::string_view className, std::string_view message);

private:
    static void printLine(const std::string& line);
};

} // namespace lime::utils

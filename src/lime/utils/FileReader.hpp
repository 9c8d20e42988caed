// Whole-file reads of local files for the asset loaders; safe on any thread.
#pragma once

#include <optional>
#include <string>

namespace lime::utils {

// The file's bytes; nullopt when it is missing, unreadable or empty.
std::optional<std::string> readFile(const std::string& path);

// The text of a failed read: "Cannot load file: " and the path.
std::string cannotLoadFileText(const std::string& path);

} // namespace lime::utils

// Whole-file reads of local files for the asset loaders; safe on any thread.
#pragma once

#include <optional>
#include <string>

namespace lime::utils {

// The file's bytes; nullopt when it is missing, unreadable or empty, when it is no regular file
// (a device, a FIFO, a folder: refused unread, without waiting on it), when it is larger than
// 2^31 - 1 bytes, or when there is no memory for it. Throws nothing.
std::optional<std::string> readFile(const std::string& path);

// The text of a failed read: "Cannot load file: " and the path.
std::string cannotLoadFileText(const std::string& path);

} // namespace lime::utils

#include "lime/utils/FileReader.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace lime::utils {

namespace {
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
} // namespace

std::optional<std::string> readFile(const std::string& path) {
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    std::string bytes;
    // Reserved whole: grown piece by piece it had up to twice the size in capacity, and left the
    // smaller buffers behind, freed, in the reading thread's heap.
    std::error_code error; // not a file of known size: read without reserving
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size < bytes.max_size()) bytes.reserve(static_cast<size_t>(size));
    char chunk[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
    if (std::ferror(file.get()) || bytes.empty()) return std::nullopt;
    return bytes;
}

std::string cannotLoadFileText(const std::string& path) { return "Cannot load file: " + path; }

} // namespace lime::utils

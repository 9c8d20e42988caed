#include "lime/utils/FileReader.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#ifdef _WIN32
#include "lime/system/WideText.hpp"
#endif

namespace lime::utils {

namespace {
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The path as the system takes it: on Windows the wide name, as the narrow one would be read
// in the ANSI code page.
#ifdef _WIN32
std::filesystem::path systemPath(const std::string& utf8) { return system::widen(utf8); }
std::FILE* openForReading(const std::string& utf8) { return _wfopen(system::widen(utf8).c_str(), L"rb"); }
#else
std::filesystem::path systemPath(const std::string& utf8) { return utf8; }
std::FILE* openForReading(const std::string& utf8) { return std::fopen(utf8.c_str(), "rb"); }
#endif
} // namespace

std::optional<std::string> readFile(const std::string& path) {
    std::unique_ptr<std::FILE, FileClose> file(openForReading(path));
    if (!file) return std::nullopt;
    std::string bytes;
    // Reserved whole: grown piece by piece it had up to twice the size in capacity, and left the
    // smaller buffers behind, freed, in the reading thread's heap.
    std::error_code error; // not a file of known size: read without reserving
    const std::uintmax_t size = std::filesystem::file_size(systemPath(path), error);
    if (!error && size < bytes.max_size()) bytes.reserve(static_cast<size_t>(size));
    char chunk[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
    if (std::ferror(file.get()) || bytes.empty()) return std::nullopt;
    return bytes;
}

std::string cannotLoadFileText(const std::string& path) { return "Cannot load file: " + path; }

} // namespace lime::utils

#include "lime/utils/FileReader.hpp"

#include <cstdio>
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
    char chunk[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
    if (std::ferror(file.get()) || bytes.empty()) return std::nullopt;
    return bytes;
}

std::string cannotLoadFileText(const std::string& path) { return "Cannot load file: " + path; }

} // namespace lime::utils

#include "lime/utils/FileReader.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include "lime/system/WideText.hpp"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace lime::utils {

namespace {
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// The decoders take 32-bit sizes; a larger file is refused unread.
constexpr std::uint64_t kLargestFile = std::numeric_limits<int32_t>::max();

// Opened without waiting: a FIFO's plain open waits for a writer, and a device's may too. Only
// a regular file is read (its size is known, and it ends); the check is made on the file opened,
// so nothing put in its place between a check and the open is read instead. On Windows the name
// is the wide one, as the narrow one would be read in the ANSI code page; its open does not wait,
// but the name is checked before it all the same, so a device is never opened.
#ifdef _WIN32
File openForReading(const std::string& utf8) {
    const std::wstring wide = system::widen(utf8);
    struct _stat64 status;
    if (_wstat64(wide.c_str(), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return nullptr;
    return File(_wfopen(wide.c_str(), L"rb"));
}
bool regularFileSize(std::FILE* file, std::uint64_t& size) {
    struct _stat64 status;
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}
#else
File openForReading(const std::string& utf8) {
    const int fd = ::open(utf8.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    File file(::fdopen(fd, "rb"));
    if (!file) ::close(fd);
    return file;
}
bool regularFileSize(std::FILE* file, std::uint64_t& size) {
    struct stat status;
    if (::fstat(::fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}
#endif

// At most `size` bytes: a file that grows while it is read ends where it ended when opened.
std::optional<std::string> readAtMost(std::FILE* file, size_t size) {
    std::string bytes;
    // Reserved whole: grown piece by piece it had up to twice the size in capacity, and left the
    // smaller buffers behind, freed, in the reading thread's heap.
    bytes.reserve(size);
    char chunk[64 * 1024];
    while (bytes.size() < size) {
        const size_t got = std::fread(chunk, 1, std::min(sizeof chunk, size - bytes.size()), file);
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    if (std::ferror(file) || bytes.empty()) return std::nullopt;
    return bytes;
}
} // namespace

std::optional<std::string> readFile(const std::string& path) {
    try {
        const File file = openForReading(path);
        std::uint64_t size = 0;
        if (!file || !regularFileSize(file.get(), size) || size > kLargestFile) return std::nullopt;
        return readAtMost(file.get(), static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return std::nullopt; // no room for it: a file that cannot be read
    }
}

std::string cannotLoadFileText(const std::string& path) { return "Cannot load file: " + path; }

} // namespace lime::utils

// Whole-file reads: a regular file is read whole; what is no regular file, or too large, is
// refused unread and at once (a FIFO without a writer would block an open that waits for one).
#include "lime/utils/FileReader.hpp"
#include "lime/TempAssets.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using testsupport::TempAssets;

struct ReadCase {
    const char* what;
    // Makes the file (or what stands in its place) and returns its path.
    std::function<std::string(const TempAssets&)> make;
    std::optional<std::string> expected;
};

std::string written(const TempAssets& dir, const std::string& bytes) {
    dir.write("f", bytes);
    return dir.path("f");
}

std::vector<ReadCase> readCases() {
    std::vector<ReadCase> cases = {
        {"regular file", [](const TempAssets& d) { return written(d, std::string("a\0b\r\n", 5)); },
         std::string("a\0b\r\n", 5)},
        {"empty file", [](const TempAssets& d) { return written(d, ""); }, std::nullopt},
        {"missing file", [](const TempAssets& d) { return d.path("none"); }, std::nullopt},
        {"folder",
         [](const TempAssets& d) {
             std::filesystem::create_directory(d.path("sub"));
             return d.path("sub");
         },
         std::nullopt},
        {"larger than 2^31 - 1 bytes",
         [](const TempAssets& d) {
             const std::string path = written(d, "x");
             std::filesystem::resize_file(path, std::uintmax_t{1} << 31); // sparse: nothing written
             return path;
         },
         std::nullopt},
    };
#ifndef _WIN32
    cases.push_back({"FIFO without a writer",
                     [](const TempAssets& d) {
                         const std::string path = d.path("fifo");
                         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
                         return path;
                     },
                     std::nullopt});
    cases.push_back(
        {"device that never ends", [](const TempAssets&) { return std::string("/dev/zero"); }, std::nullopt});
#endif
    return cases;
}

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class ReadFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadFile, ReadsOnlyARegularFileOfAFittingSize) {
    const TempAssets dir;
    EXPECT_EQ(lime::utils::readFile(GetParam().make(dir)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(FileReader, ReadFile, ::testing::ValuesIn(readCases()), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

} // namespace

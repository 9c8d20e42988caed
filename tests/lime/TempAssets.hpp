// TempAssets: a temporary folder of asset files and manifests for the asset tests, removed with
// the object; plus the shared reset of the asset registry, caches and log level between tests.
#pragma once

#include "lime/utils/Assets.hpp"
#include "lime/utils/Log.hpp"
#include "runtime/Error.hpp"
#include "runtime/Object.hpp"
#include "runtime/SerializedValueWriter.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class TempAssets {
public:
    // A new folder of a random name (mkdtemp is POSIX only; the tests also run on Windows).
    TempAssets() {
        std::random_device random;
        do {
            root_ = std::filesystem::temp_directory_path() / ("quillfen-assets-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(root_));
    }
    ~TempAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // The folder, with a trailing "/" as the asset root path has it.
    std::string root() const { return root_.string() + "/"; }
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }

    void write(const std::string& relative, const std::string& bytes) const {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // The manifest's JSON with the asset list written from the entries, and extra keys.
    static std::string manifestJson(const std::vector<runtime::Dynamic>& entries,
                                    const std::string& extraKeys = "") {
        const std::string list = runtime::writeSerializedValue(runtime::Array::make(entries));
        return "{" + extraKeys + (extraKeys.empty() ? "" : ",") + "\"assets\":\"" + list + "\"}";
    }

    // Writes manifest/default.json and points the library "default" at it.
    void useManifest(const std::string& json) const {
        write("manifest/default.json", json);
        lime::utils::Assets::defaultRootPath = root();
        lime::utils::Assets::libraryPaths.set("default", root() + "manifest/default.json");
    }

private:
    std::filesystem::path root_;
};

// An asset list entry from name and value pairs.
inline runtime::Dynamic entry(std::initializer_list<std::pair<const char*, runtime::Dynamic>> fields) {
    auto object = runtime::AnonObject::make();
    for (const auto& [name, value] : fields) object->setFieldByName(name, value);
    return object;
}

} // namespace testsupport

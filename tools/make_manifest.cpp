// make_manifest: writes the asset manifest of the library "default" from the files under an
// assets folder, so that ids, paths, types and sizes always match the files.
//
//   make_manifest <root folder> <manifest file>
//
// Every file below <root>/assets (hidden files skipped) becomes one entry, in path order: id and
// path are its path relative to <root> with "/" separators, the type follows the file's kind, the
// size is its length in bytes, and every entry is preloaded. Fonts name their asset class.
#include "runtime/Object.hpp"
#include "runtime/SerializedValueWriter.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using runtime::Dynamic;

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kTypesByExtension{{
    {".dat", "TEXT"},
    {".txt", "TEXT"},
    {".jpg", "IMAGE"},
    {".jpeg", "IMAGE"},
    {".png", "IMAGE"},
    {".wav", "SOUND"},
    {".ogg", "SOUND"},
    {".otf", "FONT"},
    {".ttf", "FONT"},
}};

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string_view typeOf(const fs::path& file) {
    const std::string extension = lowerCase(file.extension().string());
    for (const auto& [known, type] : kTypesByExtension)
        if (known == extension) return type;
    return "BINARY";
}

// The media-layer font asset class of an id: "assets/font/Hannari.otf" gives
// "__ASSET__assets_font_hannari_otf".
std::string fontClassName(const std::string& id) {
    std::string name = "__ASSET__";
    for (unsigned char c : id) name += std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '_';
    return name;
}

Dynamic entryFor(const fs::path& root, const fs::path& file) {
    const std::string id = fs::relative(file, root).generic_string();
    const std::string type(typeOf(file));
    const auto size = std::min<uintmax_t>(fs::file_size(file), std::numeric_limits<int32_t>::max());
    auto entry = runtime::AnonObject::make();
    entry->setFieldByName("id", id);
    entry->setFieldByName("path", id);
    entry->setFieldByName("type", type);
    if (type == "FONT") entry->setFieldByName("className", fontClassName(id));
    entry->setFieldByName("size", static_cast<int32_t>(size));
    entry->setFieldByName("preload", true);
    return entry;
}

std::vector<fs::path> assetFiles(const fs::path& assets) {
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(assets)) {
        const std::string name = item.path().filename().string();
        if (item.is_regular_file() && !name.empty() && name[0] != '.') files.push_back(item.path());
    }
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });
    return files;
}

// A JSON string literal; the asset list text is printable ASCII, but escape what JSON needs.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string manifestText(const std::string& assetList) {
    return "{\"name\":null,\"libraryType\":null,\"libraryArgs\":[],\"rootPath\":null,\"version\":2,"
           "\"assets\":" +
           jsonString(assetList) + "}";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_manifest <root folder> <manifest file>\n";
        return 2;
    }
    try {
        const fs::path root = argv[1];
        const fs::path output = argv[2];
        auto list = runtime::Array::make();
        for (const fs::path& file : assetFiles(root / "assets")) list->items.push_back(entryFor(root, file));
        const std::string text = manifestText(runtime::writeSerializedValue(list));
        if (fs::exists(output)) {
            // Unchanged content keeps the file's time, so nothing downstream rebuilds.
            std::ifstream in(output, std::ios::binary);
            const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == text) return 0;
        }
        if (output.has_parent_path()) fs::create_directories(output.parent_path());
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw std::runtime_error("cannot write " + output.string());
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make_manifest: " << e.what() << "\n";
        return 1;
    }
}

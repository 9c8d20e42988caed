/*
 * Sets up the asset system at start-up. init resets both preload lists, works out the asset root
 * and stores it as the media layer's default root, then registers the game font class found by
 * name. Storing the root first matters because the font reads it when it is made. It then maps
 * library "default" to its manifest under the root. If getLibrary already returns that library,
 * the library goes into preloadLibraries; otherwise its name goes into preloadLibraryNames.
 */
#include "app/ManifestResources.hpp"

#include "app/__ASSET__OPENFL__assets_font_hannari_otf.hpp"
#include "lime/system/System.hpp"
#include "lime/utils/Assets.hpp"
#include "openfl/text/Font.hpp"

using lime::system::System;

std::optional<std::vector<std::shared_ptr<lime::utils::AssetLibrary>>> ManifestResources::preloadLibraries;
std::optional<std::vector<std::string>> ManifestResources::preloadLibraryNames;

namespace {
constexpr const char* libraryName = "default";
constexpr const char* manifestPath = "manifest/default.json";
} // namespace

std::string ManifestResources::rootPathFor(const runtime::ObjectPtr& config,
                                           const std::string& executablePath) {
    if (config && config->hasFieldByName("rootPath")) {
        const runtime::Dynamic value = config->getFieldByName("rootPath");
        // A rootPath field that holds null falls through to the program's folder.
        if (!value.isNull()) return value.toText();
    }
    // Only the appended separator is a slash: a Windows folder keeps its backslashes.
    return System::toAbsolutePath(System::directoryOf(executablePath)) + "/";
}

void ManifestResources::init(const runtime::ObjectPtr& config) { init(config, System::executablePath()); }

void ManifestResources::init(const runtime::ObjectPtr& config, const std::string& executablePath) {
    // emplace replaces any earlier lists, so a repeated init starts from empty ones.
    preloadLibraries.emplace();
    preloadLibraryNames.emplace();
    const std::string rootPath = rootPathFor(config, executablePath);
    lime::utils::Assets::defaultRootPath = rootPath;
    openfl::text::Font::registerFont(runtime::resolveClassByName("__ASSET__OPENFL__assets_font_hannari_otf"));
    lime::utils::Assets::libraryPaths.set(libraryName, rootPath + manifestPath);
    if (auto library = lime::utils::Assets::getLibrary(libraryName))
        preloadLibraries->push_back(std::move(library));
    else
        preloadLibraryNames->push_back(libraryName);
}

runtime::ClassInfo ManifestResources::classInfo() {
    runtime::ClassInfo info;
    info.name = "ManifestResources";
    info.staticNames = {"preloadLibraries", "preloadLibraryNames", "init"};
    return info;
}

// ManifestResources: points the media layer's asset registry at the asset root and the manifest
// of the library "default", registers the game font with the display layer, and lists the
// libraries that the start-up preloader has to load. Statics only; main thread, start-up only.
#pragma once

#include "runtime/ClassRegistry.hpp"
#include "runtime/Object.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lime::utils {
class AssetLibrary;
}

class ManifestResources {
public:
    ManifestResources() = delete;

    // Libraries already open when init ran; null before the first init.
    static std::optional<std::vector<std::shared_ptr<lime::utils::AssetLibrary>>> preloadLibraries;
    // Libraries to be opened by name; null before the first init.
    static std::optional<std::vector<std::string>> preloadLibraryNames;

    // config: an object whose "rootPath" field, when present and not null, gives the asset root
    // as it is; otherwise the root is the running program's folder followed by "/".
    static void init(const runtime::ObjectPtr& config);
    // The same, with the program file given (init uses System::executablePath()).
    static void init(const runtime::ObjectPtr& config, const std::string& executablePath);

    // The asset root for config and the program file.
    static std::string rootPathFor(const runtime::ObjectPtr& config, const std::string& executablePath);

    static runtime::ClassInfo classInfo();
};

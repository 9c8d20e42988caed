// lime.utils.Assets: the media layer's asset registry: the default root path, the manifest path
// of each library name, and the open libraries. Opens libraries from their manifests
// (loadLibrary) and answers lookups by asset id ("library:asset"; no library part, or an empty
// one, means "default"). Lookups throw the media layer's errors (class lime.utils.Assets) when
// no open library or no entry answering the requested type is found. Main thread only.
#pragma once

#include "lime/utils/AssetLibrary.hpp"
#include "lime/utils/AssetType.hpp"
#include "runtime/StringKeyMap.hpp"
#include "runtime/Text.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lime::utils {

class Assets {
public:
    // The asset root: the folder under which "default" and its files are found.
    static inline runtime::NullableString defaultRootPath;
    // Library name to manifest path.
    static inline runtime::StringKeyMap<std::string> libraryPaths;

    static std::shared_ptr<AssetLibrary> getLibrary(std::string_view name);
    // Registers (or, with nullptr, forgets) an open library.
    static void registerLibrary(std::string_view name, std::shared_ptr<AssetLibrary> library);
    // Forgets every open library; the paths stay.
    static void unloadLibraries();

    // Opens the library by name (null or empty: "default") from its manifest, registers it and
    // preloads it; an open library is only preloaded. The manifest is read through
    // lime.system.ThreadPool, everything else runs on the main thread. Failures reach
    // callbacks.error as message texts; the JSON and asset-list readers' errors are thrown.
    static void loadLibrary(std::string_view name, AssetLibrary::LoadCallbacks callbacks);

    // The entry exists and answers the type; no error.
    static bool exists(std::string_view id, AssetType type);
    static runtime::NullableString getText(std::string_view id);
    static std::optional<std::string> getBytes(std::string_view id);
    static std::shared_ptr<graphics::Image> getImage(std::string_view id);
    static std::shared_ptr<text::Font> getFont(std::string_view id);
    // For "SOUND", which "MUSIC" entries answer as well.
    static std::shared_ptr<media::AudioBuffer> getAudioBuffer(std::string_view id);

    // The library of an id that holds an entry answering the type, and the asset's name in it;
    // throws the lookup's errors.
    static std::pair<std::shared_ptr<AssetLibrary>, std::string> find(std::string_view id, AssetType type);
};

} // namespace lime::utils

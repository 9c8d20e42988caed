// lime.utils.AssetType: the seven asset types of the manifest, compared by their exact names,
// and which requested type an entry of a given type answers.
#pragma once

#include <optional>
#include <string_view>

namespace lime::utils {

enum class AssetType { Binary, Font, Image, Music, Sound, Template, Text };

// "BINARY", "FONT", ...: the names as the manifest spells them.
std::string_view assetTypeName(AssetType type);
// Case-sensitive; anything else is no type.
std::optional<AssetType> assetTypeFromName(std::string_view name);
// An entry of type `entry` answers a lookup for `requested`: the same type, SOUND and MUSIC for
// each other, every type for BINARY, and a BINARY entry for TEXT.
bool answersType(AssetType entry, AssetType requested);
// The types that preloading loads; the others are only counted.
bool isPreloadable(AssetType type);

} // namespace lime::utils

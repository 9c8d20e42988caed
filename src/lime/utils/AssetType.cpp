/*
 * Maps the seven asset types to and from their manifest names by a linear scan of one table, and
 * decides which requested type an entry's type answers.
 */
#include "lime/utils/AssetType.hpp"

#include <array>
#include <utility>

namespace lime::utils {

namespace {
constexpr std::array<std::pair<AssetType, std::string_view>, 7> kNames{{
    {AssetType::Binary, "BINARY"},
    {AssetType::Font, "FONT"},
    {AssetType::Image, "IMAGE"},
    {AssetType::Music, "MUSIC"},
    {AssetType::Sound, "SOUND"},
    {AssetType::Template, "TEMPLATE"},
    {AssetType::Text, "TEXT"},
}};

bool isAudio(AssetType type) { return type == AssetType::Sound || type == AssetType::Music; }
} // namespace

std::string_view assetTypeName(AssetType type) {
    for (const auto& [t, name] : kNames)
        if (t == type) return name;
    return {};
}

std::optional<AssetType> assetTypeFromName(std::string_view name) {
    for (const auto& [t, known] : kNames)
        if (known == name) return t;
    return std::nullopt;
}

bool answersType(AssetType entry, AssetType requested) {
    // For example a MUSIC entry answers a SOUND lookup, a TEXT entry answers BINARY and a BINARY
    // entry answers TEXT, but an IMAGE entry does not answer TEXT.
    if (entry == requested || requested == AssetType::Binary) return true;
    if (isAudio(entry) && isAudio(requested)) return true;
    return entry == AssetType::Binary && requested == AssetType::Text;
}

bool isPreloadable(AssetType type) { return type != AssetType::Template; }

} // namespace lime::utils

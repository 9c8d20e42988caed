/*
 * Stores pictures, sounds and fonts in three separate maps keyed by asset id, so one id may hold
 * one entry of each kind. The getters return null both for a missing id and for a stored null, and
 * the has methods tell the two apart. Setting an id again replaces its entry.
 */
#include "openfl/utils/AssetCache.hpp"

#include "openfl/display/BitmapData.hpp"
#include "openfl/media/Sound.hpp"
#include "openfl/text/Font.hpp"

namespace openfl::utils {

namespace {
template <class T>
std::shared_ptr<T> lookup(const runtime::StringKeyMap<std::shared_ptr<T>>& map, std::string_view id) {
    const auto* found = map.get(id);
    // The map gives a pointer to the entry or null; this turns it into the stored pointer, or
    // nullptr when there is none.
    return found ? *found : nullptr;
}
} // namespace

std::shared_ptr<display::BitmapData> AssetCache::getBitmapData(std::string_view id) const {
    return lookup(bitmapData_, id);
}
void AssetCache::setBitmapData(std::string_view id, std::shared_ptr<display::BitmapData> bitmapData) {
    bitmapData_.set(id, std::move(bitmapData));
}

std::shared_ptr<media::Sound> AssetCache::getSound(std::string_view id) const { return lookup(sound_, id); }
void AssetCache::setSound(std::string_view id, std::shared_ptr<media::Sound> sound) {
    sound_.set(id, std::move(sound));
}

std::shared_ptr<text::Font> AssetCache::getFont(std::string_view id) const { return lookup(font_, id); }
void AssetCache::setFont(std::string_view id, std::shared_ptr<text::Font> font) {
    font_.set(id, std::move(font));
}

void AssetCache::clear() {
    bitmapData_.clear();
    sound_.clear();
    font_.clear();
}

} // namespace openfl::utils

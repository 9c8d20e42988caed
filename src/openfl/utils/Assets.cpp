/*
 * Loads assets through lime.utils.Assets and wraps them as display-layer objects, using the
 * LayerState's AssetCache only when the caller asks for caching and the cache is enabled. Each
 * getter checks the cache first, builds the object on a miss, and stores the result.
 */
#include "openfl/utils/Assets.hpp"

#include "lime/graphics/Image.hpp"
#include "lime/media/AudioBuffer.hpp"
#include "lime/utils/Assets.hpp"
#include "openfl/LayerState.hpp"
#include "openfl/display/BitmapData.hpp"
#include "openfl/media/Sound.hpp"
#include "openfl/text/Font.hpp"

namespace openfl::utils {

namespace {
bool caching(bool useCache) { return useCache && Assets::cache().enabled; }
} // namespace

AssetCache& Assets::cache() { return LayerState::instance().assetCache; }

runtime::NullableString Assets::getText(std::string_view id) { return lime::utils::Assets::getText(id); }

std::shared_ptr<display::BitmapData> Assets::getBitmapData(std::string_view id, bool useCache) {
    if (caching(useCache)) {
        const auto cached = cache().getBitmapData(id);
        // A cached picture without image data, or a stored null, falls through to a reload.
        if (cached && cached->image()) return cached;
    }
    const lime::graphics::ImagePtr image = lime::utils::Assets::getImage(id);
    if (!image) return nullptr;
    std::shared_ptr<display::BitmapData> bitmapData;
    // An image without pixels gives a null BitmapData, which is still cached, so hasBitmapData is
    // true for it.
    if (image->hasPixels()) bitmapData = std::make_shared<display::BitmapData>(image);
    if (caching(useCache)) cache().setBitmapData(id, bitmapData);
    return bitmapData;
}

std::shared_ptr<media::Sound> Assets::getSound(std::string_view id, bool useCache) {
    // hasSound decides rather than a null check, so a stored null is returned as it is.
    if (caching(useCache) && cache().hasSound(id)) return cache().getSound(id);
    auto buffer = lime::utils::Assets::getAudioBuffer(id);
    if (!buffer) return nullptr;
    auto sound = media::Sound::fromAudioBuffer(std::move(buffer));
    if (caching(useCache)) cache().setSound(id, sound);
    return sound;
}

std::shared_ptr<text::Font> Assets::getFont(std::string_view id, bool useCache) {
    if (caching(useCache) && cache().hasFont(id)) return cache().getFont(id);
    const auto font = lime::utils::Assets::getFont(id);
    // A missing font gives an empty unnamed Font instead of null, and it is not cached, so the
    // next call tries again.
    if (!font) return std::make_shared<text::Font>();
    // A copy of every field, the native handle shared: the font file is not read again.
    auto copy = std::make_shared<text::Font>(lime::text::Font::CopyOf{*font});
    if (caching(useCache)) cache().setFont(id, copy);
    return copy;
}

} // namespace openfl::utils

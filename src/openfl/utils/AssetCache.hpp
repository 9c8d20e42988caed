// openfl.utils.AssetCache: the display layer's cache of pictures, sounds and fonts, each kind
// keyed by asset id. A picture's entry may hold null (a picture that could not be built).
// Enabled from the start; main thread only.
#pragma once

#include "runtime/StringKeyMap.hpp"

#include <memory>
#include <string_view>

namespace openfl::display {
class BitmapData;
}
namespace openfl::media {
class Sound;
}
namespace openfl::text {
class Font;
}

namespace openfl::utils {

class AssetCache {
public:
    bool enabled = true;

    bool hasBitmapData(std::string_view id) const { return bitmapData_.exists(id); }
    // Null when none is stored, or null was stored.
    std::shared_ptr<display::BitmapData> getBitmapData(std::string_view id) const;
    void setBitmapData(std::string_view id, std::shared_ptr<display::BitmapData> bitmapData);

    bool hasSound(std::string_view id) const { return sound_.exists(id); }
    std::shared_ptr<media::Sound> getSound(std::string_view id) const;
    void setSound(std::string_view id, std::shared_ptr<media::Sound> sound);

    bool hasFont(std::string_view id) const { return font_.exists(id); }
    std::shared_ptr<text::Font> getFont(std::string_view id) const;
    void setFont(std::string_view id, std::shared_ptr<text::Font> font);

    // Empties every kind.
    void clear();

private:
    runtime::StringKeyMap<std::shared_ptr<display::BitmapData>> bitmapData_;
    runtime::StringKeyMap<std::shared_ptr<media::Sound>> sound_;
    runtime::StringKeyMap<std::shared_ptr<text::Font>> font_;
};

} // namespace openfl::utils

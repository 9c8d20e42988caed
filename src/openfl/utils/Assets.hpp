// openfl.utils.Assets: the display layer's asset lookups by id, through lime.utils.Assets, with
// pictures, sounds and fonts kept in the shared cache. Each throws the media layer's lookup
// errors for an id without an entry that answers the type; a listed file that is missing or does
// not decode gives null (getFont: a font without a name). Main thread only.
#pragma once

#include "openfl/utils/AssetCache.hpp"
#include "runtime/Text.hpp"

#include <memory>
#include <string_view>

namespace openfl::utils {

class Assets {
public:
    static AssetCache& cache();

    // The asset's bytes as text, unchanged; never cached here.
    static runtime::NullableString getText(std::string_view id);
    // The cached picture while it still has image data; otherwise a new one, cached.
    static std::shared_ptr<display::BitmapData> getBitmapData(std::string_view id, bool useCache = true);
    static std::shared_ptr<media::Sound> getSound(std::string_view id, bool useCache = true);
    static std::shared_ptr<text::Font> getFont(std::string_view id, bool useCache = true);
};

} // namespace openfl::utils

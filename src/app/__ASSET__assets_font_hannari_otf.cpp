/*
 * Gives the media layer its class for the game font. The default constructor presets the font's
 * name, its file path and the asset root current at construction, so the root must already be set
 * when the asset library makes it. The Empty form presets nothing. classInfo names lime.text.Font
 * as the base and supplies both forms.
 */
#include "app/__ASSET__assets_font_hannari_otf.hpp"

#include "app/GameFont.hpp"
#include "lime/utils/Assets.hpp"

HannariFontAsset::HannariFontAsset()
    : lime::text::Font(Preset{GameFont::name, GameFont::path, lime::utils::Assets::defaultRootPath},
                       std::nullopt) {}

HannariFontAsset::HannariFontAsset(Empty) : lime::text::Font(Preset{}, std::nullopt) {}

runtime::ClassInfo HannariFontAsset::classInfo() {
    using Self = HannariFontAsset;
    runtime::ClassInfo info;
    info.name = "__ASSET__assets_font_hannari_otf";
    info.baseName = "lime.text.Font";
    info.create = [](const std::vector<runtime::Dynamic>&) -> runtime::ObjectPtr {
        return std::make_shared<Self>();
    };
    info.createEmpty = []() -> runtime::ObjectPtr { return std::make_shared<Self>(Empty{}); };
    return info;
}

/*
 * Gives the display layer its class for the game font. The default constructor presets the font's
 * name, its file path and the asset root as it stands at that moment. That is why
 * ManifestResources.init stores the root before registering this class. The Empty form presets
 * nothing. classInfo names openfl.text.Font as the base and supplies both forms.
 */
#include "app/__ASSET__OPENFL__assets_font_hannari_otf.hpp"

#include "app/GameFont.hpp"
#include "lime/utils/Assets.hpp"

HannariOpenflFontAsset::HannariOpenflFontAsset()
    : openfl::text::Font(Preset{GameFont::name, GameFont::path, lime::utils::Assets::defaultRootPath},
                         std::nullopt) {}

HannariOpenflFontAsset::HannariOpenflFontAsset(Empty) : openfl::text::Font(Preset{}, std::nullopt) {}

runtime::ClassInfo HannariOpenflFontAsset::classInfo() {
    using Self = HannariOpenflFontAsset;
    runtime::ClassInfo info;
    info.name = "__ASSET__OPENFL__assets_font_hannari_otf";
    info.baseName = "openfl.text.Font";
    info.create = [](const std::vector<runtime::Dynamic>&) -> runtime::ObjectPtr {
        return std::make_shared<Self>();
    };
    info.createEmpty = []() -> runtime::ObjectPtr { return std::make_shared<Self>(Empty{}); };
    return info;
}

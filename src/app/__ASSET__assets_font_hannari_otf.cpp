#include "app/__ASSET__assets_font_hannari_otf.hpp"

#include "app/GameFont.hpp"
#include "lime/utils/Assets.hpp"

__ASSET__assets_font_hannari_otf::__ASSET__assets_font_hannari_otf()
    : lime::text::Font(Preset{GameFont::name, GameFont::path, lime::utils::Assets::defaultRootPath},
                       std::nullopt) {}

__ASSET__assets_font_hannari_otf::__ASSET__assets_font_hannari_otf(Empty)
    : lime::text::Font(Preset{}, std::nullopt) {}

runtime::ClassInfo __ASSET__assets_font_hannari_otf::classInfo() {
    using Self = __ASSET__assets_font_hannari_otf;
    runtime::ClassInfo info;
    info.name = "__ASSET__assets_font_hannari_otf";
    info.baseName = "lime.text.Font";
    info.create = [](const std::vector<runtime::Dynamic>&) -> runtime::ObjectPtr {
        return std::make_shared<Self>();
    };
    info.createEmpty = []() -> runtime::ObjectPtr { return std::make_shared<Self>(Empty{}); };
    return info;
}

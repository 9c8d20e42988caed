// The game font "HannariMincho" (assets/font/Hannari.otf) as a display-layer font. Made by
// ManifestResources.init through the class registry; the file is opened relative to the working
// folder, and when it is not there, under the asset root (lime.utils.Assets.defaultRootPath).
#pragma once

#include "openfl/text/Font.hpp"

class HannariOpenflFontAsset : public openfl::text::Font {
public:
    HannariOpenflFontAsset();
    // An instance with no field preset and no file opened (the registry's constructor-less form).
    struct Empty {};
    explicit HannariOpenflFontAsset(Empty);
    std::string className() const override { return "__ASSET__OPENFL__assets_font_hannari_otf"; }

    static runtime::ClassInfo classInfo();
};

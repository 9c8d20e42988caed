// The game font "HannariMincho" (assets/font/Hannari.otf) as a media-layer font, made by the
// asset library for the manifest's font entry. The file is opened relative to the working folder,
// and when it is not there, under the asset root (lime.utils.Assets.defaultRootPath).
#pragma once

#include "lime/text/Font.hpp"
#include "runtime/ClassRegistry.hpp"

class HannariFontAsset : public lime::text::Font {
public:
    HannariFontAsset();
    // An instance with no field preset and no file opened (the registry's constructor-less form).
    struct Empty {};
    explicit HannariFontAsset(Empty);
    std::string className() const override { return "__ASSET__assets_font_hannari_otf"; }

    static runtime::ClassInfo classInfo();
};

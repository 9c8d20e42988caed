/*
 * Gathers the class info of the application classes, the two font asset classes among them, and
 * moves each into the shared class registry.
 */
#include "app/AppClasses.hpp"

#include "app/ApplicationMain.hpp"
#include "app/DocumentClass.hpp"
#include "app/GameEvent.hpp"
#include "app/Main.hpp"
#include "app/ManifestResources.hpp"
#include "app/SongPlayer.hpp"
#include "app/__ASSET__OPENFL__assets_font_hannari_otf.hpp"
#include "app/__ASSET__assets_font_hannari_otf.hpp"

#include <vector>

namespace {
// Builds a new vector on each call, so registerAppClasses can move the entries out.
std::vector<runtime::ClassInfo> appClasses() {
    return {
        ApplicationMain::classInfo(),        ManifestResources::classInfo(), Main::classInfo(),
        DocumentClass::classInfo(),          GameEvent::classInfo(),         SongPlayer::classInfo(),
        HannariOpenflFontAsset::classInfo(), HannariFontAsset::classInfo(),
    };
}
} // namespace

void registerAppClasses() {
    // The temporary vector lives until the loop ends, so each entry can be moved into the
    // registry.
    for (runtime::ClassInfo& info : appClasses()) runtime::ClassRegistry::instance().add(std::move(info));
}

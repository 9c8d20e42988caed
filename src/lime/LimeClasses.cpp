/*
 * Builds the media layer's class descriptions and adds each one to the class registry. Classes
 * backed by a C++ type go through classInfoOf, the font supplies its own, and the rest are
 * registered by name and base alone.
 */
#include "lime/LimeClasses.hpp"

#include "lime/media/AudioBuffer.hpp"
#include "lime/system/System.hpp"
#include "lime/text/Font.hpp"
#include "lime/utils/AssetLibrary.hpp"
#include "lime/utils/Bytes.hpp"
#include "lime/utils/Log.hpp"
#include "runtime/ClassRegistry.hpp"

#include <vector>

namespace lime {

namespace {
runtime::ClassInfo named(const char* name, const char* base) { return runtime::namedClassInfo(name, base); }

// Among the entries built here, Application is the only one given a base: lime.app.Module.
std::vector<runtime::ClassInfo> limeClasses() {
    return {
        named("lime.app.Module", ""),
        named("lime.app.Application", "lime.app.Module"),
        named("lime.system.NativeLibrary", ""),
        named("lime.system.System", ""),
        named("lime.ui.Window", ""),
        named("lime.system.ThreadPool", ""),
        runtime::classInfoOf<media::AudioBuffer>("lime.media.AudioBuffer", ""),
        runtime::classInfoOf<utils::AssetLibrary>("lime.utils.AssetLibrary", ""),
        named("lime.utils.AssetManifest", ""),
        named("lime.utils.Assets", ""),
        runtime::classInfoOf<utils::Bytes>("lime.utils.Bytes", ""),
        named("lime.utils.Log", ""),
        named("lime.utils.Preloader", ""),
        text::Font::classInfo(),
    };
}
} // namespace

void registerClasses() {
    // The list is a temporary built fresh on each call, so each ClassInfo can be moved into the
    // registry.
    for (runtime::ClassInfo& info : limeClasses()) runtime::ClassRegistry::instance().add(std::move(info));
}

} // namespace lime

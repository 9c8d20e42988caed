#include "openfl/OpenflClasses.hpp"

#include "runtime/ClassRegistry.hpp"

#include <vector>

namespace openfl {

namespace {
// A class that is reached by name only for its name and base.
runtime::ClassInfo named(const char* name, const char* base) {
    runtime::ClassInfo info;
    info.name = name;
    info.baseName = base;
    return info;
}

std::vector<runtime::ClassInfo> openflClasses() {
    return {
        named("openfl.display.Application", "lime.app.Application"),
        named("openfl.display.Window", "lime.ui.Window"),
        named("openfl.display.Preloader", ""),
        named("openfl.display.DefaultPreloader", "openfl.display.Sprite"),
    };
}
} // namespace

void registerClasses() {
    for (runtime::ClassInfo& info : openflClasses()) runtime::ClassRegistry::instance().add(std::move(info));
}

} // namespace openfl

/*
 * Returns the current stage's root clip; with no current stage it returns a clip with its own
 * LoaderInfo, made on the first such call and kept for the rest of the process.
 */
#include "openfl/Lib.hpp"

#include "openfl/display/Stage.hpp"

namespace openfl {

const display::MovieClipPtr& Lib::current() {
    if (const display::Stage* stage = display::Stage::current()) return stage->rootClip();
    static const display::MovieClipPtr beforeAnyStage = [] {
        auto clip = std::make_shared<display::MovieClip>();
        clip->setLoaderInfo(std::make_shared<display::LoaderInfo>());
        return clip;
    }();
    return beforeAnyStage;
}

} // namespace openfl

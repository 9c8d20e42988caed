// openfl.display.MovieClip: a Sprite (no timeline). The stage's root clip also carries the
// loader information of the running content.
#pragma once

#include "openfl/display/LoaderInfo.hpp"
#include "openfl/display/Sprite.hpp"

namespace openfl::display {

class MovieClip : public Sprite {
public:
    std::string className() const override { return "openfl.display.MovieClip"; }

    // Null except for a root clip.
    const std::shared_ptr<LoaderInfo>& loaderInfo() const { return loaderInfo_; }
    void setLoaderInfo(std::shared_ptr<LoaderInfo> info) { loaderInfo_ = std::move(info); }

private:
    std::shared_ptr<LoaderInfo> loaderInfo_;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

} // namespace openfl::display

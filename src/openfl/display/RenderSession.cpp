#include "openfl/display/RenderSession.hpp"

#include "lime/system/NativeApi.hpp"

#include <algorithm>
#include <utility>

namespace openfl::display {

using lime::system::native;

void RenderSession::TextureDeleter::operator()(lime_texture* texture) const {
    if (texture) native().lime_texture_destroy(texture);
}

RenderSession::RenderSession(lime_window* window) : window_(window) {}

RenderSession::~RenderSession() = default;

void RenderSession::begin(uint32_t clearArgb) {
    collecting_.clear = clearArgb;
    collecting_.draws.clear();
    collecting_.clip.reset();
}

void RenderSession::clip(int x, int y, int width, int height) {
    collecting_.clip = {x, y, width, height};
}

void RenderSession::drawImage(const lime::graphics::Image& image, const geom::Matrix& world, double alpha,
                              bool smoothing) {
    if (!image.hasPixels() || !(alpha > 0)) return;
    if (const std::optional<uint32_t> colour = image.colour(); colour && world.b == 0 && world.c == 0) {
        const Entry& e = colourTextureFor(image, *colour);
        if (!e.texture) return;
        const double w = image.width(), h = image.height();
        collecting_.draws.push_back(
            {e.texture.get(), e.content, {world.a * w, 0, 0, world.d * h, world.tx, world.ty}, std::min(alpha, 1.0), smoothing});
        return;
    }
    const Entry& e = textureFor(image);
    if (!e.texture) return;
    collecting_.draws.push_back(
        {e.texture.get(), e.content, {world.a, world.b, world.c, world.d, world.tx, world.ty}, std::min(alpha, 1.0), smoothing});
}

void RenderSession::end() {
    if (!anyPresented_ || !(collecting_ == presented_)) {
        send(collecting_);
        std::swap(collecting_, presented_);
        anyPresented_ = true;
    }
    dropDeadTextures();
}

void RenderSession::send(const Frame& frame) {
    native().lime_render_begin(window_, frame.clear);
    if (const auto& c = frame.clip) native().lime_render_clip(window_, (*c)[0], (*c)[1], (*c)[2], (*c)[3]);
    for (const Draw& d : frame.draws)
        native().lime_render_draw(window_, d.texture, d.matrix.data(), d.alpha, d.smoothing ? 1 : 0);
    native().lime_render_present(window_);
}

namespace {

// Whether the entry was made for this image (and not for one gone from the same address).
bool madeFor(const std::weak_ptr<const void>& lifetime, const lime::graphics::Image& image) {
    return !lifetime.owner_before(image.lifetime()) && !image.lifetime().owner_before(lifetime);
}

} // namespace

RenderSession::Entry& RenderSession::textureFor(const lime::graphics::Image& image) {
    Entry& e = textures_[&image];
    const bool sameSize = e.width == image.width() && e.height == image.height();
    if (!e.texture || !madeFor(e.lifetime, image) || !sameSize) {
        e.texture.reset(
            native().lime_texture_create(window_, image.width(), image.height(), image.pixels().data()));
        e.lifetime = image.lifetime();
        e.width = image.width();
        e.height = image.height();
        e.content = ++lastContent_;
    } else if (e.version != image.version()) {
        native().lime_texture_update(e.texture.get(), image.pixels().data());
        e.content = ++lastContent_;
    }
    e.version = image.version();
    // The texture holds the pixels now; those that can be made again need not be kept twice.
    image.releasePixels();
    return e;
}

RenderSession::Entry& RenderSession::colourTextureFor(const lime::graphics::Image& image, uint32_t argb) {
    Entry& e = colourTextures_[&image];
    if (!e.texture || !madeFor(e.lifetime, image)) {
        e.texture.reset(native().lime_texture_create(window_, 1, 1, &argb));
        e.lifetime = image.lifetime();
        e.width = e.height = 1;
        e.content = ++lastContent_;
    } else if (e.version != image.version()) {
        native().lime_texture_update(e.texture.get(), &argb);
        e.content = ++lastContent_;
    }
    e.version = image.version();
    return e;
}

void RenderSession::dropDeadTextures() {
    const auto dead = [](const auto& item) { return item.second.lifetime.expired(); };
    std::erase_if(textures_, dead);
    std::erase_if(colourTextures_, dead);
}

} // namespace openfl::display

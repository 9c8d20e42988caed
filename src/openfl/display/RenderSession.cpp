#include "openfl/display/RenderSession.hpp"

#include "lime/system/NativeApi.hpp"

#include <algorithm>

namespace openfl::display {

using lime::system::native;

void RenderSession::TextureDeleter::operator()(lime_texture* texture) const {
    if (texture) native().lime_texture_destroy(texture);
}

RenderSession::RenderSession(lime_window* window) : window_(window) {}

RenderSession::~RenderSession() = default;

void RenderSession::begin(uint32_t clearArgb) {
    native().lime_render_begin(window_, clearArgb);
}

void RenderSession::clip(int x, int y, int width, int height) {
    native().lime_render_clip(window_, x, y, width, height);
}

void RenderSession::drawImage(const lime::graphics::Image& image, const geom::Matrix& world, double alpha,
                              bool smoothing) {
    if (!image.hasPixels() || !(alpha > 0)) return;
    lime_texture* texture = textureFor(image);
    if (!texture) return;
    const double m[6] = {world.a, world.b, world.c, world.d, world.tx, world.ty};
    native().lime_render_draw(window_, texture, m, std::min(alpha, 1.0), smoothing ? 1 : 0);
}

void RenderSession::end() {
    native().lime_render_present(window_);
    dropDeadTextures();
}

lime_texture* RenderSession::textureFor(const lime::graphics::Image& image) {
    Entry& e = textures_[&image];
    // Another image at the address of one that is gone: start afresh.
    const bool sameImage =
        !e.lifetime.owner_before(image.lifetime()) && !image.lifetime().owner_before(e.lifetime);
    const bool sameSize = e.width == image.width() && e.height == image.height();
    if (!e.texture || !sameImage || !sameSize) {
        e.texture.reset(
            native().lime_texture_create(window_, image.width(), image.height(), image.pixels().data()));
        e.lifetime = image.lifetime();
        e.width = image.width();
        e.height = image.height();
    } else if (e.version != image.version()) {
        native().lime_texture_update(e.texture.get(), image.pixels().data());
    }
    e.version = image.version();
    return e.texture.get();
}

void RenderSession::dropDeadTextures() {
    std::erase_if(textures_, [](const auto& item) { return item.second.lifetime.expired(); });
}

} // namespace openfl::display

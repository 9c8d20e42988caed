#include "lime/graphics/Renderer.hpp"

#include "lime/system/NativeApi.hpp"

#include <algorithm>

namespace lime::graphics {

using system::native;

void Renderer::TextureDeleter::operator()(lime_texture* texture) const {
    if (texture) native().lime_texture_destroy(texture);
}

Renderer::Renderer(lime_window* window) : window_(window) {}

Renderer::~Renderer() = default;

void Renderer::begin(uint32_t clearArgb) { native().lime_render_begin(window_, clearArgb); }

void Renderer::clip(int x, int y, int width, int height) {
    native().lime_render_clip(window_, x, y, width, height);
}

void Renderer::drawImage(const Image& image, const std::array<double, 6>& m, double alpha, bool smoothing) {
    if (!image.hasPixels() || !(alpha > 0)) return;
    std::optional<uint32_t> colour = image.colour();
    if (m[1] != 0 || m[2] != 0) colour.reset(); // turned or skewed: drawn from its own pixels
    const Entry& e = textureFor(image, colour);
    if (!e.texture) return;
    // A colour's one texel is stretched over the whole picture.
    const double sx = colour ? image.width() : 1, sy = colour ? image.height() : 1;
    const double matrix[6] = {m[0] * sx, m[1] * sx, m[2] * sy, m[3] * sy, m[4], m[5]};
    native().lime_render_draw(window_, e.texture.get(), matrix, std::min(alpha, 1.0), smoothing ? 1 : 0);
}

void Renderer::present() {
    native().lime_render_present(window_);
    dropDeadTextures();
}

namespace {

// Whether the entry was made for this image (and not for one gone from the same address).
bool madeFor(const std::weak_ptr<const void>& lifetime, const Image& image) {
    return !lifetime.owner_before(image.lifetime()) && !image.lifetime().owner_before(lifetime);
}

} // namespace

// A picture still held as its file is decoded straight into the texture, never into pixels.
lime_texture* Renderer::create(const Image& image, const std::optional<uint32_t>& colour) const {
    if (colour) return native().lime_texture_create(window_, 1, 1, &*colour);
    if (const auto file = image.encoded())
        return native().lime_texture_create_from_image(window_,
                                                       reinterpret_cast<const unsigned char*>(file->data()),
                                                       file->size(), image.width(), image.height());
    return native().lime_texture_create(window_, image.width(), image.height(), image.pixels().data());
}

Renderer::Entry& Renderer::textureFor(const Image& image, const std::optional<uint32_t>& colour) {
    Entry& e = colour ? colourTextures_[&image] : textures_[&image];
    const int width = colour ? 1 : image.width(), height = colour ? 1 : image.height();
    if (!e.texture || !madeFor(e.lifetime, image) || e.width != width || e.height != height) {
        e.texture.reset(create(image, colour));
        e.lifetime = image.lifetime();
        e.width = width;
        e.height = height;
    } else if (e.version != image.version()) {
        if (!colour && image.encoded())
            e.texture.reset(create(image, colour)); // another file assigned over the image
        else if (!native().lime_texture_update(e.texture.get(), colour ? &*colour : image.pixels().data()))
            return e; // still the old version, with its pixels kept: tried again at the next draw
    }
    e.version = image.version();
    // The texture holds the pixels now; those that can be made again need not be kept twice.
    image.releasePixels();
    return e;
}

void Renderer::dropDeadTextures() {
    const auto dead = [](const auto& item) { return item.second.lifetime.expired(); };
    std::erase_if(textures_, dead);
    std::erase_if(colourTextures_, dead);
}

} // namespace lime::graphics

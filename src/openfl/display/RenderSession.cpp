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
    std::optional<uint32_t> colour = image.colour();
    if (world.b != 0 || world.c != 0) colour.reset(); // turned or skewed: drawn from its own pixels
    const Entry& e = textureFor(image, colour);
    if (!e.texture) return;
    // A colour's one texel is stretched over the whole picture.
    const double sx = colour ? image.width() : 1, sy = colour ? image.height() : 1;
    collecting_.draws.push_back({e.texture.get(),
                                 e.content,
                                 {world.a * sx, world.b * sx, world.c * sy, world.d * sy, world.tx, world.ty},
                                 std::min(alpha, 1.0),
                                 smoothing});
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

RenderSession::Entry& RenderSession::textureFor(const lime::graphics::Image& image,
                                                const std::optional<uint32_t>& colour) {
    Entry& e = colour ? colourTextures_[&image] : textures_[&image];
    const int width = colour ? 1 : image.width(), height = colour ? 1 : image.height();
    const auto pixels = [&] { return colour ? &*colour : image.pixels().data(); };
    // A picture still held as its file is decoded straight into the texture, never into pixels.
    // Asked only when a texture is made or remade, not at every draw.
    const auto fileOf = [&] { return colour ? nullptr : image.encoded(); };
    const auto create = [&](const std::shared_ptr<const std::string>& file) {
        if (!file) return native().lime_texture_create(window_, width, height, pixels());
        return native().lime_texture_create_from_image(
            window_, reinterpret_cast<const unsigned char*>(file->data()), file->size(), width, height);
    };
    if (!e.texture || !madeFor(e.lifetime, image) || e.width != width || e.height != height) {
        e.texture.reset(create(fileOf()));
        e.lifetime = image.lifetime();
        e.width = width;
        e.height = height;
        e.content = ++lastContent_;
    } else if (e.version != image.version()) {
        if (const auto file = fileOf())
            e.texture.reset(create(file)); // another file assigned over the image
        else
            native().lime_texture_update(e.texture.get(), pixels());
        e.content = ++lastContent_;
    }
    e.version = image.version();
    // The texture holds the pixels now; those that can be made again need not be kept twice.
    image.releasePixels();
    return e;
}

void RenderSession::dropDeadTextures() {
    const auto dead = [](const auto& item) { return item.second.lifetime.expired(); };
    std::erase_if(textures_, dead);
    std::erase_if(colourTextures_, dead);
}

} // namespace openfl::display

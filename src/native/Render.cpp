// Textures and drawing: the texture and render entry points, on the window's canvas.
#include "native/Entries.hpp"
#include "native/Image.hpp"
#include "native/LastError.hpp"
#include "native/Texture.hpp"
#include "native/Window.hpp"

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <vector>

using namespace native;

namespace {

// What drawing keeps to know of a texture's pixels (Texture.hpp), gathered band by band.
class TexelSummary {
public:
    // left_ and top_ start past every column and row so the first shown texel sets them through
    // min; right_ and bottom_ start at -1, which visible() reads as nothing shown.
    TexelSummary(int width, int height) : width_(width), height_(height), left_(width), top_(height) {}

    void add(const uint32_t* rows, int top, int count) {
        // A texel shows when its alpha byte is non-zero: 0x01000000 is the smallest ARGB value
        // with alpha 1.
        const auto shows = [](uint32_t argb) { return argb >= 0x01000000u; };
        for (int y = top; y < top + count; ++y) {
            const uint32_t* row = rows + static_cast<size_t>(y - top) * static_cast<size_t>(width_);
            // Stays true only while every texel seen so far has alpha 0xFF.
            opaque_ =
                opaque_ && std::all_of(row, row + width_, [](uint32_t argb) { return argb >= 0xFF000000u; });
            const uint32_t* first = std::find_if(row, row + width_, shows);
            if (first == row + width_) continue;
            // The reverse search's base() points one past the last shown texel, hence the -1; one
            // exists since first was found in this row.
            const uint32_t* last =
                std::find_if(std::make_reverse_iterator(row + width_), std::make_reverse_iterator(row), shows)
                    .base() -
                1;
            left_ = std::min(left_, static_cast<int>(first - row));
            right_ = std::max(right_, static_cast<int>(last - row));
            top_ = std::min(top_, y);
            // Plain assignment is enough: bands arrive top to bottom and y only grows, so the last
            // shown row is the largest.
            bottom_ = y;
        }
        // Only a 1×1 texture keeps its single texel; its one band then starts at row 0, so rows[0]
        // is that texel.
        if (width_ == 1 && height_ == 1) texel_ = rows[0];
    }

    void storeIn(lime_texture& texture) const {
        // One counter for every texture, so each store gives a content number none before had: the
        // third summary stored gets 3.
        static uint64_t lastContent = 0;
        texture.content = ++lastContent;
        texture.opaque = opaque_;
        texture.visible = visible();
        // Reset first, then set only for a 1×1 texture.
        texture.texel.reset();
        if (width_ == 1 && height_ == 1) texture.texel = texel_;
    }

private:
    SDL_Rect visible() const {
        if (right_ < 0) return {0, 0, 0, 0};
        // The margin keeps what a filtered draw blends in from the edge.
        const int left = std::max(left_ - 1, 0), top = std::max(top_ - 1, 0);
        // Widened by one texel each way and clamped; e.g. shown columns 3..5 of width 10 give left
        // 2, right 6, width 5.
        const int right = std::min(right_ + 1, width_ - 1), bottom = std::min(bottom_ + 1, height_ - 1);
        return {left, top, right - left + 1, bottom - top + 1};
    }

    int width_, height_;
    bool opaque_ = true;
    int left_, right_ = -1, top_, bottom_ = -1;
    uint32_t texel_ = 0;
};

// Rows top..top+count-1 of the texture's pixels, into the texture and the summary.
bool uploadRows(lime_texture& texture, TexelSummary& summary, const uint32_t* rows, int top, int count) {
    summary.add(rows, top, count);
    // The band covers full rows from `top`; the pitch is width × 4 bytes since the rows are packed
    // 32-bit texels.
    const SDL_Rect band{0, top, texture.width, count};
    return SDL_UpdateTexture(texture.texture.get(), &band, rows, texture.width * 4) == 0;
}

// Every texel transparent, a band at a time.
bool uploadTransparent(lime_texture& texture) {
    TexelSummary summary(texture.width, texture.height);
    // Capped at the texture's height, so a 10-row texture uses one 10-row band of zeros instead of
    // 32.
    const int bandRows = std::min(texture.height, static_cast<int>(kBandRows));
    const std::vector<uint32_t> transparent(
        static_cast<size_t>(texture.width) * static_cast<size_t>(bandRows), 0);
    bool uploaded = true;
    for (int top = 0; top < texture.height; top += bandRows)
        uploaded =
            uploadRows(texture, summary, transparent.data(), top, std::min(bandRows, texture.height - top)) &&
            uploaded;
    summary.storeIn(texture);
    return uploaded;
}

// No pixels: all transparent.
bool upload(lime_texture& texture, const uint32_t* pixels) {
    if (!pixels) return uploadTransparent(texture);
    TexelSummary summary(texture.width, texture.height);
    // The whole picture goes up as one band from row 0.
    const bool uploaded = uploadRows(texture, summary, pixels, 0, texture.height);
    summary.storeIn(texture);
    return uploaded;
}

// As upload would from the decoded pixels; data that then fails to decode gives a transparent
// texture, as its picture would be.
bool uploadDecoded(lime_texture& texture, const unsigned char* data, size_t size) {
    TexelSummary summary(texture.width, texture.height);
    bool uploaded = true;
    const PictureBand band = [&](const uint32_t* rows, uint32_t top, uint32_t count) {
        uploaded =
            uploadRows(texture, summary, rows, static_cast<int>(top), static_cast<int>(count)) && uploaded;
    };
    // Some bands may already be uploaded; uploadTransparent rewrites every row with its own fresh
    // summary, so none of the partial picture stays.
    if (!decodeInBands(data, size, static_cast<uint32_t>(texture.width),
                       static_cast<uint32_t>(texture.height), band))
        return uploadTransparent(texture);
    summary.storeIn(texture);
    return uploaded;
}

std::unique_ptr<lime_texture> makeTexture(lime_window* window, int width, int height,
                                          const std::function<bool(lime_texture&)>& fill) {
    // Refused above INT_MAX / 4 because the row pitch width × 4 must fit an int.
    if (!window || width <= 0 || height <= 0 || width > INT_MAX / 4) return nullptr;
    TexturePtr texture(SDL_CreateTexture(window->renderer(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, width, height));
    // Blending is set here so alpha in the pixels takes effect when drawn.
    if (!texture || SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND) != 0) return nullptr;
    auto made = std::make_unique<lime_texture>(window, std::move(texture), width, height);
    // A failed fill frees the texture here, before the window ever adopts it.
    if (!fill(*made)) return nullptr;
    window->adopt(made.get());
    return made;
}

// The texture for the caller, or the last error's text when there is none.
lime_texture* made(const char* entry, std::unique_ptr<lime_texture> texture) {
    // Failure is recorded under the entry's name with SDL's error text; release hands ownership to
    // the caller either way.
    if (!texture) setLastError(entry, SDL_GetError());
    return texture.release();
}

} // namespace

namespace native::entry {

lime_texture* lime_texture_create(lime_window* window, int width, int height, const uint32_t* pixels) {
    return made("lime_texture_create",
                makeTexture(window, width, height, [&](lime_texture& t) { return upload(t, pixels); }));
}

lime_texture* lime_texture_create_from_image(lime_window* window, const unsigned char* data, size_t size,
                                             int width, int height) {
    return made("lime_texture_create_from_image", makeTexture(window, width, height, [&](lime_texture& t) {
                    return uploadDecoded(t, data, size);
                }));
}

int lime_texture_update(lime_texture* texture, const uint32_t* pixels) {
    if (!texture || !texture->texture || !pixels) {
        setLastError("lime_texture_update", "no texture or no pixels");
        return 0;
    }
    if (upload(*texture, pixels)) return 1;
    setLastError("lime_texture_update", SDL_GetError());
    return 0;
}

void lime_texture_destroy(lime_texture* texture) {
    // Owning it here deletes the texture on return, after its window has forgotten it; null does
    // nothing.
    std::unique_ptr<lime_texture> owned(texture);
    if (owned && owned->owner) owned->owner->forget(owned.get());
}

void lime_render_begin(lime_window* window, uint32_t argb) {
    if (window) window->canvas().begin(argb);
}

void lime_render_clip(lime_window* window, int x, int y, int width, int height) {
    if (window) window->canvas().clip(x, y, width, height);
}

void lime_render_draw(lime_window* window, lime_texture* texture, const double* matrix, double alpha,
                      int smoothing) {
    // Drawn only on the window that adopted it; any other pairing is skipped without an error.
    if (window && texture && texture->owner == window)
        window->canvas().draw(texture->texture, texture->content, texture->width, texture->height, matrix,
                              alpha, smoothing != 0, texture->opaque, texture->visible, texture->texel);
}

void lime_render_present(lime_window* window) {
    if (window) window->canvas().present();
}

int lime_render_read_pixels(lime_window* window, int x, int y, int width, int height, uint32_t* out) {
    // 1 only when the canvas read succeeds.
    return window && window->canvas().read(x, y, width, height, out) ? 1 : 0;
}

} // namespace native::entry

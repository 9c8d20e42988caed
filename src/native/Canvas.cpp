#include "native/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace native {
namespace {

SDL_Vertex vertex(const double* m, double u, double v, float s, float t, SDL_Color colour) {
    const float x = static_cast<float>(m[0] * u + m[2] * v + m[4]);
    const float y = static_cast<float>(m[1] * u + m[3] * v + m[5]);
    return SDL_Vertex{{x, y}, colour, {s, t}};
}

void drawSkewed(SDL_Renderer* renderer, SDL_Texture* texture, const double* m, int width, int height, Uint8 alpha) {
    const SDL_Color colour{255, 255, 255, alpha};
    const double w = width, h = height;
    const SDL_Vertex corners[4] = {vertex(m, 0, 0, 0, 0, colour), vertex(m, w, 0, 1, 0, colour),
                                   vertex(m, 0, h, 0, 1, colour), vertex(m, w, h, 1, 1, colour)};
    static const int triangles[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(renderer, texture, corners, 4, triangles, 6);
}

// m = rotation(angle) * scale(sx, sy), the v axis mirrored when the determinant is negative.
// SDL mirrors inside the destination rectangle, so a mirrored copy starts from the far edge.
void drawRotated(SDL_Renderer* renderer, SDL_Texture* texture, const double* m, int width, int height, Uint8 alpha) {
    const double sx = std::hypot(m[0], m[1]), sy = std::hypot(m[2], m[3]);
    const double angle = std::atan2(m[1], m[0]);
    const bool mirrored = m[0] * m[3] - m[1] * m[2] < 0;
    const double far = mirrored ? height * sy : 0.0;
    const SDL_FRect rect{static_cast<float>(m[4] + std::sin(angle) * far), static_cast<float>(m[5] - std::cos(angle) * far),
                         static_cast<float>(width * sx), static_cast<float>(height * sy)};
    const SDL_FPoint pivot{0, 0};
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_RenderCopyExF(renderer, texture, nullptr, &rect, angle * 180.0 / std::numbers::pi, &pivot,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    SDL_SetTextureAlphaMod(texture, 255);
}

// An unscaled, unturned copy of part of the texture: the same texels land where the whole copy
// puts them.
void drawMoved(SDL_Renderer* renderer, SDL_Texture* texture, const double* m, const SDL_Rect& source, Uint8 alpha) {
    const SDL_FRect rect{static_cast<float>(m[4] + source.x), static_cast<float>(m[5] + source.y),
                         static_cast<float>(source.w), static_cast<float>(source.h)};
    const SDL_FPoint pivot{0, 0};
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_RenderCopyExF(renderer, texture, &source, &rect, 0.0, &pivot, SDL_FLIP_NONE);
    SDL_SetTextureAlphaMod(texture, 255);
}

bool isMoveOnly(const double* m) { return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1; }

bool isSkewed(const double* m) {
    const double dot = m[0] * m[2] + m[1] * m[3];
    return std::abs(dot) > 1e-9 * std::hypot(m[0], m[1]) * std::hypot(m[2], m[3]);
}

// Whether a draw of a width x height texture through m, unturned and unmirrored, covers the
// whole w x h frame.
bool coversWhole(const double* m, int width, int height, int w, int h) {
    return m[1] == 0 && m[2] == 0 && m[0] > 0 && m[3] > 0 && m[4] <= 0 && m[5] <= 0 && m[4] + width * m[0] >= w &&
           m[5] + height * m[3] >= h;
}

} // namespace

bool Canvas::shown() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void Canvas::clear(uint32_t argb) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, argb >> 24 & 0xFF);
    SDL_RenderClear(renderer_);
}

void Canvas::drawOne(const Draw& d) {
    SDL_Texture* texture = d.texture.get();
    SDL_SetTextureScaleMode(texture, d.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Blending an opaque texel over anything gives the texel: copying is the same, and cheaper.
    SDL_SetTextureBlendMode(texture, d.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const bool whole = d.source.w == d.width && d.source.h == d.height;
    if (!whole) drawMoved(renderer_, texture, d.matrix.data(), d.source, d.alpha);
    else if (isSkewed(d.matrix.data())) drawSkewed(renderer_, texture, d.matrix.data(), d.width, d.height, d.alpha);
    else drawRotated(renderer_, texture, d.matrix.data(), d.width, d.height, d.alpha);
}

void Canvas::replay(const Frame& frame, int w, int h) {
    size_t first = frame.draws.size();
    auto covers = [&](const Draw& d) { return d.opaque && coversWhole(d.matrix.data(), d.width, d.height, w, h); };
    while (first > 0 && !covers(frame.draws[first - 1])) --first;
    // Nothing under a draw that covers the whole frame shows: neither the clear nor earlier draws.
    if (first == 0) clear(frame.clear);
    else --first;
    for (size_t i = first; i < frame.draws.size(); ++i) drawOne(frame.draws[i]);
    clearOutsideClip(frame, w, h);
}

// Clears what lies outside the clip again. Exact on every renderer; SDL's own clip rectangle
// would make the software renderer shift a scaled copy that crosses its edge.
void Canvas::clearOutsideClip(const Frame& frame, int w, int h) {
    if (!frame.clip) return;
    const SDL_Rect& clip = *frame.clip;
    const auto within = [](int64_t v, int low, int high) { return static_cast<int>(std::clamp<int64_t>(v, low, high)); };
    const int x0 = within(clip.x, 0, w), y0 = within(clip.y, 0, h);
    const int x1 = within(int64_t{clip.x} + clip.w, x0, w), y1 = within(int64_t{clip.y} + clip.h, y0, h);
    const SDL_Rect bands[4] = {{0, 0, w, y0}, {0, y1, w, h - y1}, {0, y0, x0, y1 - y0}, {x1, y0, w - x1, y1 - y0}};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const uint32_t argb = frame.clear;
    SDL_SetRenderDrawColor(renderer_, argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, argb >> 24 & 0xFF);
    for (const SDL_Rect& band : bands)
        if (band.w > 0 && band.h > 0) SDL_RenderFillRect(renderer_, &band);
}

void Canvas::replayOnScreen(const Frame& frame) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    replay(frame, w, h);
    SDL_RenderPresent(renderer_);
}

void Canvas::begin(uint32_t argb) {
    drawing_.clear = argb;
    drawing_.draws.clear();
    drawing_.clip.reset();
}

void Canvas::clip(int x, int y, int width, int height) {
    drawing_.clip = SDL_Rect{x, y, std::max(width, 0), std::max(height, 0)};
}

void Canvas::draw(const std::shared_ptr<SDL_Texture>& texture, int width, int height, const double* m, double alpha,
                  bool smoothing, bool opaque, const SDL_Rect& visible) {
    const int alpha8 = static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    if (!texture || !m || alpha8 == 0 || visible.w <= 0 || visible.h <= 0) return;
    if (m[0] * m[3] - m[1] * m[2] == 0) return; // flattened to a line: nothing shows
    // Only a moved copy skips its transparent margins: scaled and turned copies sample the whole
    // texture, as they always have.
    const SDL_Rect source = isMoveOnly(m) ? visible : SDL_Rect{0, 0, width, height};
    drawing_.draws.push_back(Draw{texture, width, height, {m[0], m[1], m[2], m[3], m[4], m[5]}, static_cast<Uint8>(alpha8),
                                  smoothing, opaque && alpha8 == 255, source});
}

void Canvas::present() {
    if (shown()) replayOnScreen(drawing_);
    std::swap(drawing_, presented_);
    drawing_.draws.clear(); // its textures may go
}

void Canvas::repaint() {
    if (shown()) replayOnScreen(presented_);
}

bool Canvas::read(int x, int y, int width, int height, uint32_t* out) {
    int w = 0, h = 0;
    if (!out || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x > w - width || y > h - height)
        return false;
    if (!readBack_ || w != readWidth_ || h != readHeight_) {
        readBack_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        readWidth_ = w;
        readHeight_ = h;
        if (!readBack_) return false;
    }
    SDL_SetRenderTarget(renderer_, readBack_.get());
    replay(presented_, w, h);
    const SDL_Rect rect{x, y, width, height};
    const bool ok = SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, out, width * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    return ok;
}

} // namespace native

#include "native/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace native {
namespace {

TexturePtr makeTarget(SDL_Renderer* renderer, int width, int height) {
    TexturePtr target(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    if (target) SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_NONE);
    return target;
}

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

bool isSkewed(const double* m) {
    const double dot = m[0] * m[2] + m[1] * m[3];
    return std::abs(dot) > 1e-9 * std::hypot(m[0], m[1]) * std::hypot(m[2], m[3]);
}

} // namespace

bool Canvas::fit(uint32_t argb) {
    SDL_SetRenderTarget(renderer_, nullptr);
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    if (back_ && front_ && width == width_ && height == height_) return true;
    back_ = makeTarget(renderer_, width, height);
    front_ = makeTarget(renderer_, width, height);
    if (!back_ || !front_) {
        back_.reset();
        front_.reset();
        width_ = height_ = 0;
        return false;
    }
    width_ = width;
    height_ = height;
    clear(front_.get(), argb);
    clear(back_.get(), argb);
    return true;
}

void Canvas::clear(SDL_Texture* target, uint32_t argb) {
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, argb >> 24 & 0xFF);
    SDL_RenderClear(renderer_);
}

void Canvas::begin(uint32_t argb) {
    clip_.reset();
    frameClear_ = argb;
    if (fit(argb)) clear(back_.get(), argb);
}

void Canvas::clip(int x, int y, int width, int height) {
    clip_ = SDL_Rect{x, y, std::max(width, 0), std::max(height, 0)};
}

// Clears what lies outside the clip again. Exact on every renderer; SDL's own clip rectangle
// would make the software renderer shift a scaled copy that crosses its edge.
void Canvas::clearOutsideClip() {
    if (!clip_ || !targeting()) return;
    const auto within = [](int64_t v, int low, int high) {
        return static_cast<int>(std::clamp<int64_t>(v, low, high));
    };
    const int x0 = within(clip_->x, 0, width_), y0 = within(clip_->y, 0, height_);
    const int x1 = within(int64_t{clip_->x} + clip_->w, x0, width_);
    const int y1 = within(int64_t{clip_->y} + clip_->h, y0, height_);
    const SDL_Rect bands[4] = {{0, 0, width_, y0}, {0, y1, width_, height_ - y1}, {0, y0, x0, y1 - y0},
                               {x1, y0, width_ - x1, y1 - y0}};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, frameClear_ >> 16 & 0xFF, frameClear_ >> 8 & 0xFF, frameClear_ & 0xFF,
                           frameClear_ >> 24 & 0xFF);
    for (const SDL_Rect& band : bands)
        if (band.w > 0 && band.h > 0) SDL_RenderFillRect(renderer_, &band);
}

bool Canvas::targeting() {
    if (!back_) return false;
    if (SDL_GetRenderTarget(renderer_) != back_.get()) SDL_SetRenderTarget(renderer_, back_.get());
    return true;
}

void Canvas::draw(SDL_Texture* texture, int width, int height, const double* m, double alpha, bool smoothing) {
    const int alpha8 = static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    if (!texture || !m || alpha8 == 0 || !targeting()) return;
    if (m[0] * m[3] - m[1] * m[2] == 0) return; // flattened to a line: nothing shows
    SDL_SetTextureScaleMode(texture, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const Uint8 modulation = static_cast<Uint8>(alpha8);
    if (isSkewed(m)) drawSkewed(renderer_, texture, m, width, height, modulation);
    else drawRotated(renderer_, texture, m, width, height, modulation);
}

void Canvas::present() {
    if (!back_) return;
    clearOutsideClip();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, back_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    std::swap(back_, front_);
}

bool Canvas::read(int x, int y, int width, int height, uint32_t* out) {
    if (!front_ || !out || x < 0 || y < 0 || width <= 0 || height <= 0 || x > width_ - width || y > height_ - height)
        return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, front_.get());
    const SDL_Rect rect{x, y, width, height};
    const bool ok = SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, out, width * 4) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    return ok;
}

} // namespace native

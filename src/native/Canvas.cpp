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

bool isSkewed(const double* m) {
    const double dot = m[0] * m[2] + m[1] * m[3];
    return std::abs(dot) > 1e-9 * std::hypot(m[0], m[1]) * std::hypot(m[2], m[3]);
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
    if (isSkewed(d.matrix.data())) drawSkewed(renderer_, texture, d.matrix.data(), d.width, d.height, d.alpha);
    else drawRotated(renderer_, texture, d.matrix.data(), d.width, d.height, d.alpha);
}

void Canvas::replay(const Frame& frame) {
    clear(frame.clear);
    for (const Draw& d : frame.draws) drawOne(d);
}

void Canvas::begin(uint32_t argb) {
    drawing_.clear = argb;
    drawing_.draws.clear();
    drawingShown_ = shown();
    if (drawingShown_) clear(argb);
}

void Canvas::draw(const std::shared_ptr<SDL_Texture>& texture, int width, int height, const double* m, double alpha,
                  bool smoothing) {
    const int alpha8 = static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    if (!texture || !m || alpha8 == 0) return;
    if (m[0] * m[3] - m[1] * m[2] == 0) return; // flattened to a line: nothing shows
    Draw& d = drawing_.draws.emplace_back(
        Draw{texture, width, height, {m[0], m[1], m[2], m[3], m[4], m[5]}, static_cast<Uint8>(alpha8), smoothing});
    if (drawingShown_) drawOne(d);
}

void Canvas::present() {
    // A frame begun while the window could not be seen is drawn whole if it can be now.
    if (!drawingShown_ && shown()) replay(drawing_);
    if (drawingShown_ || shown()) SDL_RenderPresent(renderer_);
    std::swap(drawing_, presented_);
    drawing_.draws.clear(); // its textures may go
    drawingShown_ = false;
}

void Canvas::repaint() {
    if (!shown()) return;
    replay(presented_);
    SDL_RenderPresent(renderer_);
    // A frame in progress is drawn whole again at its present.
    drawingShown_ = false;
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
    replay(presented_);
    const SDL_Rect rect{x, y, width, height};
    const bool ok = SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, out, width * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    return ok;
}

} // namespace native

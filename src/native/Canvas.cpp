#include "native/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace native {
namespace {

constexpr int kQuad[6] = {0, 1, 2, 2, 1, 3}; // the two triangles of corners 0 1 / 2 3

SDL_Vertex vertex(const double* m, double u, double v, float s, float t, SDL_Color colour) {
    const float x = static_cast<float>(m[0] * u + m[2] * v + m[4]);
    const float y = static_cast<float>(m[1] * u + m[3] * v + m[5]);
    return SDL_Vertex{{x, y}, colour, {s, t}};
}

void drawSkewed(SDL_Renderer* renderer, SDL_Texture* texture, const double* m, int width, int height,
                Uint8 alpha) {
    const SDL_Color colour{255, 255, 255, alpha};
    const double w = width, h = height;
    const SDL_Vertex corners[4] = {vertex(m, 0, 0, 0, 0, colour), vertex(m, w, 0, 1, 0, colour),
                                   vertex(m, 0, h, 0, 1, colour), vertex(m, w, h, 1, 1, colour)};
    SDL_RenderGeometry(renderer, texture, corners, 4, kQuad, 6);
}

// m = rotation(angle) * scale(sx, sy), the v axis mirrored when the determinant is negative.
// SDL mirrors inside the destination rectangle, so a mirrored copy starts from the far edge.
void drawRotated(SDL_Renderer* renderer, SDL_Texture* texture, const double* m, int width, int height,
                 Uint8 alpha) {
    const double sx = std::hypot(m[0], m[1]), sy = std::hypot(m[2], m[3]);
    const double angle = std::atan2(m[1], m[0]);
    const bool mirrored = m[0] * m[3] - m[1] * m[2] < 0;
    const double far = mirrored ? height * sy : 0.0;
    const SDL_FRect rect{static_cast<float>(m[4] + std::sin(angle) * far),
                         static_cast<float>(m[5] - std::cos(angle) * far), static_cast<float>(width * sx),
                         static_cast<float>(height * sy)};
    const SDL_FPoint pivot{0, 0};
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_RenderCopyExF(renderer, texture, nullptr, &rect, angle * 180.0 / std::numbers::pi, &pivot,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    SDL_SetTextureAlphaMod(texture, 255);
}

// An unscaled, unturned copy of part of the texture: the same texels land where the whole copy
// puts them.
void drawMoved(SDL_Renderer* renderer, SDL_Texture* texture, const double* m, const SDL_Rect& source,
               Uint8 alpha) {
    const SDL_FRect rect{static_cast<float>(m[4] + source.x), static_cast<float>(m[5] + source.y),
                         static_cast<float>(source.w), static_cast<float>(source.h)};
    const SDL_FPoint pivot{0, 0};
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_RenderCopyExF(renderer, texture, &source, &rect, 0.0, &pivot, SDL_FLIP_NONE);
    SDL_SetTextureAlphaMod(texture, 255);
}

// 3 x 3: not a power of two, as pictures mostly are; llvmpipe's shaders differ by that too.
TexturePtr whiteTexture(SDL_Renderer* renderer) {
    uint32_t texels[9];
    std::fill_n(texels, 9, 0xFFFFFFFFu);
    TexturePtr white(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 3, 3));
    if (!white || SDL_UpdateTexture(white.get(), nullptr, texels, 3 * 4) != 0) return nullptr;
    SDL_SetTextureScaleMode(white.get(), SDL_ScaleModeNearest);
    return white;
}

bool isMoveOnly(const double* m) { return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1; }

bool isSkewed(const double* m) {
    const double dot = m[0] * m[2] + m[1] * m[3];
    return std::abs(dot) > 1e-9 * std::hypot(m[0], m[1]) * std::hypot(m[2], m[3]);
}

// Whether a draw of a width x height texture through m, unturned and unmirrored, covers the
// rectangle r.
bool coversRect(const double* m, int width, int height, const SDL_Rect& r) {
    return m[1] == 0 && m[2] == 0 && m[0] > 0 && m[3] > 0 && m[4] <= r.x && m[5] <= r.y &&
           m[4] + width * m[0] >= r.x + r.w && m[5] + height * m[3] >= r.y + r.h;
}

// SDL's software renderer clips unscaled copies exactly, turned or not; a scaled or skewed copy
// that crosses the clip edge comes out shifted, so frames with those are drawn whole there.
bool clipsExactly(const double* m) {
    return isMoveOnly(m) || (!isSkewed(m) && std::abs(std::hypot(m[0], m[1]) - 1) < 1e-9 &&
                             std::abs(std::hypot(m[2], m[3]) - 1) < 1e-9);
}

// The window pixels a copy of `source` through m can touch: its corners' box, with room for
// filtering and SDL's rounding.
SDL_Rect boundsOf(const double* m, const SDL_Rect& source) {
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const double u : {double(source.x), double(source.x) + source.w})
        for (const double v : {double(source.y), double(source.y) + source.h}) {
            const double x = m[0] * u + m[2] * v + m[4], y = m[1] * u + m[3] * v + m[5];
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    constexpr double kPad = 2;
    const auto at = [](double v) { return static_cast<int>(std::clamp(v, -16777216.0, 16777216.0)); };
    const int left = at(std::floor(x0 - kPad)), top = at(std::floor(y0 - kPad));
    return {left, top, at(std::ceil(x1 + kPad)) - left, at(std::ceil(y1 + kPad)) - top};
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    return a.has_value() == b.has_value() && (!a || sameRect(*a, *b));
}

// Rectangles that overlap or nearly touch become one, so that no pixel is drawn twice.
void mergeNear(std::vector<SDL_Rect>& rects) {
    constexpr int kNear = 8;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
                const SDL_Rect grown{rects[i].x - kNear, rects[i].y - kNear, rects[i].w + 2 * kNear,
                                     rects[i].h + 2 * kNear};
                if (!SDL_HasIntersection(&grown, &rects[j])) continue;
                SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
}

} // namespace

Canvas::Canvas(SDL_Window* window, SDL_Renderer* renderer, ShownSize& shown)
    : window_(window), renderer_(renderer), shownSize_(shown), subBuffer_(renderer) {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return;
    software_ = std::strcmp(info.name, "software") == 0;
    if (!software_) white_ = whiteTexture(renderer_);
}

bool Canvas::Draw::sameAs(const Draw& o) const {
    return content == o.content && width == o.width && height == o.height && matrix == o.matrix &&
           alpha == o.alpha && smoothing == o.smoothing && opaque == o.opaque && sameRect(source, o.source);
}

bool Canvas::shown() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

// Where the window shows another size than SDL draws at, the viewport is the shown part: the
// top left of the software renderer's surface, the bottom left of OpenGL's drawable (its rows
// count from the bottom). SDL resets the viewport when the window's size changes.
bool Canvas::targetShown(int& w, int& h) {
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return false;
    w = outputWidth;
    h = outputHeight;
    shownSize_.correct(w, h);
    const SDL_Rect part{0, software_ ? 0 : outputHeight - h, w, h};
    return SDL_RenderSetViewport(renderer_, &part) == 0;
}

void Canvas::clear(uint32_t argb) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, argb >> 24 & 0xFF);
    SDL_RenderClear(renderer_);
}

void Canvas::fill(const SDL_Rect& rect, uint32_t argb) {
    const SDL_FRect r{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
                      static_cast<float>(rect.h)};
    fillRect(r, argb, argb >> 24 & 0xFF, false);
}

// On OpenGL a fill is drawn as the pictures are, a white texel tinted by the vertex colour:
// llvmpipe compiles its shaders for every pipeline state it meets, and solid colour would be
// a second one for each blend mode. Tinting white by a colour gives the colour exactly.
void Canvas::fillRect(const SDL_FRect& r, uint32_t argb, Uint8 alpha, bool blend) {
    const auto channel = [argb](int shift) { return static_cast<Uint8>(argb >> shift & 0xFF); };
    const SDL_Color colour{channel(16), channel(8), channel(0), alpha};
    const SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (!white_) {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    SDL_SetTextureBlendMode(white_.get(), mode);
    const SDL_FPoint centre{0.5f, 0.5f};
    const SDL_Vertex corners[4] = {{{r.x, r.y}, colour, centre},
                                   {{r.x + r.w, r.y}, colour, centre},
                                   {{r.x, r.y + r.h}, colour, centre},
                                   {{r.x + r.w, r.y + r.h}, colour, centre}};
    SDL_RenderGeometry(renderer_, white_.get(), corners, 4, kQuad, 6);
}

void Canvas::drawOne(const Draw& d) {
    if (d.fill) return fillOne(d);
    SDL_Texture* texture = d.texture.get();
    SDL_SetTextureScaleMode(texture, d.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Blending an opaque texel over anything gives the texel: copying is the same, and cheaper.
    SDL_SetTextureBlendMode(texture, d.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const bool whole = d.source.w == d.width && d.source.h == d.height;
    if (!whole)
        drawMoved(renderer_, texture, d.matrix.data(), d.source, d.alpha);
    else if (isSkewed(d.matrix.data()))
        drawSkewed(renderer_, texture, d.matrix.data(), d.width, d.height, d.alpha);
    else
        drawRotated(renderer_, texture, d.matrix.data(), d.width, d.height, d.alpha);
}

// Blended as the texture would be: its straight alpha times the draw's.
void Canvas::fillOne(const Draw& d) {
    const double* m = d.matrix.data();
    const double x0 = m[4], x1 = m[4] + m[0] * d.width, y0 = m[5], y1 = m[5] + m[3] * d.height;
    const SDL_FRect rect{static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1)),
                         static_cast<float>(std::abs(x1 - x0)), static_cast<float>(std::abs(y1 - y0))};
    const Uint8 alpha = static_cast<Uint8>(((*d.fill >> 24) * d.alpha + 127) / 255);
    fillRect(rect, *d.fill, alpha, alpha != 255);
}

void Canvas::replay(const Frame& frame, int w, int h, const SDL_Rect* area) {
    const SDL_Rect target = area ? *area : SDL_Rect{0, 0, w, h};
    size_t first = frame.draws.size();
    auto covers = [&](const Draw& d) {
        return d.opaque && coversRect(d.matrix.data(), d.width, d.height, target);
    };
    while (first > 0 && !covers(frame.draws[first - 1])) --first;
    if (area) SDL_RenderSetClipRect(renderer_, area);
    // Nothing under a draw that covers the target shows: neither the clear nor earlier draws.
    // (A clear ignores the clip rectangle.)
    if (first > 0)
        --first;
    else if (area)
        fill(target, frame.clear);
    else
        clear(frame.clear);
    for (size_t i = first; i < frame.draws.size(); ++i)
        if (!area || SDL_HasIntersection(&frame.draws[i].bounds, area)) drawOne(frame.draws[i]);
    clearOutsideClip(frame, w, h);
    if (area) SDL_RenderSetClipRect(renderer_, nullptr);
}

// Clears what lies outside the clip again. Exact on every renderer; SDL's own clip rectangle
// would make the software renderer shift a scaled copy that crosses its edge.
void Canvas::clearOutsideClip(const Frame& frame, int w, int h) {
    if (!frame.clip) return;
    const SDL_Rect& clip = *frame.clip;
    const auto within = [](int64_t v, int low, int high) {
        return static_cast<int>(std::clamp<int64_t>(v, low, high));
    };
    const int x0 = within(clip.x, 0, w), y0 = within(clip.y, 0, h);
    const int x1 = within(int64_t{clip.x} + clip.w, x0, w), y1 = within(int64_t{clip.y} + clip.h, y0, h);
    const SDL_Rect bands[4] = {
        {0, 0, w, y0}, {0, y1, w, h - y1}, {0, y0, x0, y1 - y0}, {x1, y0, w - x1, y1 - y0}};
    for (const SDL_Rect& band : bands)
        if (band.w > 0 && band.h > 0) fill(band, frame.clear);
}

std::optional<std::vector<SDL_Rect>> Canvas::changes(const Frame& before, const Frame& after, int w,
                                                     int h) const {
    if (before.clear != after.clear || !sameClip(before.clip, after.clip)) return std::nullopt;
    // Draws are matched by their place in the frame: a pixel that no unmatched draw of either
    // frame touches is covered by the same draws in the same order in both.
    std::vector<SDL_Rect> rects;
    const SDL_Rect screen{0, 0, w, h};
    const auto add = [&](const Draw& d) {
        SDL_Rect on;
        if (SDL_IntersectRect(&d.bounds, &screen, &on)) rects.push_back(on);
    };
    for (size_t i = 0, n = std::max(before.draws.size(), after.draws.size()); i < n; ++i) {
        const Draw* a = i < before.draws.size() ? &before.draws[i] : nullptr;
        const Draw* b = i < after.draws.size() ? &after.draws[i] : nullptr;
        if (a && b && a->sameAs(*b)) continue;
        if (a) add(*a);
        if (b) add(*b);
    }
    mergeNear(rects);
    return rects;
}

bool Canvas::drawsInParts(const Frame& frame, const std::vector<SDL_Rect>& rects, int w, int h) const {
    const auto exact = [](const Draw& d) { return d.fill || clipsExactly(d.matrix.data()); };
    if (software_ && !std::all_of(frame.draws.begin(), frame.draws.end(), exact)) return false;
    // Many or large changes: one whole frame costs less than the pieces.
    int64_t area = 0;
    for (const SDL_Rect& r : rects) area += int64_t{r.w} * r.h;
    return rects.size() <= 32 && area * 2 <= int64_t{w} * h;
}

bool Canvas::showParts(const std::vector<SDL_Rect>& rects, int w, int h) {
    // The flush draws what is queued and makes this renderer's context, and so its window, the
    // current one.
    SDL_RenderFlush(renderer_);
    if (software_)
        return SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0;
    return subBuffer_.copy(rects, w, h);
}

void Canvas::showWhole(int w, int h) {
    if (w != backWidth_ || h != backHeight_) stale_ = true;
    bool kept = software_;
    if (!software_ && subBuffer_.available() && !stale_) {
        SDL_RenderFlush(renderer_);
        kept = subBuffer_.copy({SDL_Rect{0, 0, w, h}}, w, h);
    }
    // A swap shows the whole back buffer (and leaves it undefined on OpenGL).
    if (!kept || software_) SDL_RenderPresent(renderer_);
    backHoldsPresented_ = kept;
    backWidth_ = w;
    backHeight_ = h;
    stale_ = false;
}

void Canvas::replayOnScreen(const Frame& frame) {
    int w = 0, h = 0;
    targetShown(w, h);
    replay(frame, w, h);
    showWhole(w, h);
}

void Canvas::begin(uint32_t argb) {
    drawing_.clear = argb;
    drawing_.draws.clear();
    drawing_.clip.reset();
}

void Canvas::clip(int x, int y, int width, int height) {
    drawing_.clip = SDL_Rect{x, y, std::max(width, 0), std::max(height, 0)};
}

void Canvas::draw(const std::shared_ptr<SDL_Texture>& texture, uint64_t content, int width, int height,
                  const double* m, double alpha, bool smoothing, bool opaque, const SDL_Rect& visible,
                  std::optional<uint32_t> texel) {
    const int alpha8 = static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    if (!texture || !m || alpha8 == 0 || visible.w <= 0 || visible.h <= 0) return;
    if (m[0] * m[3] - m[1] * m[2] == 0) return; // flattened to a line: nothing shows
    // Only a moved copy skips its transparent margins: scaled and turned copies sample the whole
    // texture, as they always have.
    const SDL_Rect source = isMoveOnly(m) ? visible : SDL_Rect{0, 0, width, height};
    const bool upright = m[1] == 0 && m[2] == 0;
    drawing_.draws.push_back(Draw{texture,
                                  content,
                                  width,
                                  height,
                                  {m[0], m[1], m[2], m[3], m[4], m[5]},
                                  static_cast<Uint8>(alpha8),
                                  smoothing,
                                  opaque && alpha8 == 255,
                                  source,
                                  boundsOf(m, source),
                                  texel && upright ? texel : std::nullopt});
}

void Canvas::present() {
    if (shown()) {
        int w = 0, h = 0;
        targetShown(w, h);
        if (w != backWidth_ || h != backHeight_) stale_ = true;
        const auto rects = stale_ ? std::nullopt : changes(presented_, drawing_, w, h);
        if (rects && rects->empty()) {
            // The window shows this frame already.
        } else if (rects && backHoldsPresented_ && drawsInParts(drawing_, *rects, w, h)) {
            for (const SDL_Rect& r : *rects) replay(drawing_, w, h, &r);
            if (!showParts(*rects, w, h)) {
                stale_ = true;
                replayOnScreen(drawing_);
            }
        } else {
            replayOnScreen(drawing_);
        }
    } else {
        backHoldsPresented_ = false; // the frames of a hidden window are only kept
        stale_ = true;
    }
    std::swap(drawing_, presented_);
    drawing_.draws.clear(); // its textures may go
}

void Canvas::repaint() {
    if (shown()) replayOnScreen(presented_);
}

bool Canvas::read(int x, int y, int width, int height, uint32_t* out) {
    int w = 0, h = 0;
    if (!out || !targetShown(w, h) || x < 0 || y < 0 || width <= 0 || height <= 0 || x > w - width ||
        y > h - height)
        return false;
    const SDL_Rect rect{x, y, width, height};
    if (shown() && backHoldsPresented_ && !stale_ && w == backWidth_ && h == backHeight_)
        return SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, out, width * 4) == 0;
    if (!readBack_ || w != readWidth_ || h != readHeight_) {
        readBack_.reset(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        readWidth_ = w;
        readHeight_ = h;
        if (!readBack_) return false;
    }
    SDL_SetRenderTarget(renderer_, readBack_.get());
    replay(presented_, w, h);
    const bool ok = SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, out, width * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    return ok;
}

} // namespace native

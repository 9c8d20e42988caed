// Sections: installation, event loop, windows, drawing and compositing, pictures, fonts, audio.
#include "support/FakeNative.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {
// The one live FakeNative: the constructor sets it and the destructor clears it, and every static
// native entry point reaches its state through it.
FakeNative* current = nullptr;

// A native call made while no FakeNative is alive throws instead of touching freed state.
FakeNative& fake() {
    if (!current) throw std::logic_error("no FakeNative is alive");
    return *current;
}

// Handles given out are the addresses of the fake's own objects, and these helpers cast them back.
FakeWindowState* win(lime_window* w) { return reinterpret_cast<FakeWindowState*>(w); }
FakeTexture* tex(lime_texture* t) { return reinterpret_cast<FakeTexture*>(t); }
FakeNative::FontData* font(lime_font* f) { return reinterpret_cast<FakeNative::FontData*>(f); }
FakeNative::AudioData* audio(lime_audio* a) { return reinterpret_cast<FakeNative::AudioData*>(a); }

// Reads "<tag> rest..." from bytes; false when the tag is not there.
bool readTagged(const unsigned char* data, size_t size, const char* tag, std::istringstream& out) {
    // The tag must be a prefix of the bytes; with tag "FAKEWAV " the data "FAKEWAV 250" leaves
    // "250" in the stream.
    const size_t n = std::strlen(tag);
    if (!data || size < n || std::memcmp(data, tag, n) != 0) return false;
    out.str(std::string(reinterpret_cast<const char*>(data) + n, size - n));
    return true;
}
} // namespace

// Static functions with the native table's entry names, assigned to table_ one by one in the
// constructor.
struct FakeNative::Impl {
    // --- event loop and time ---
    static int lime_app_exec(const lime_app_callbacks* callbacks, void* user, int frameRate) {
        FakeNative& f = fake();
        // A non-null callbacks_ means a loop is already running, so a nested exec returns -1.
        if (!callbacks || f.callbacks_) return -1; // none, or called from inside itself
        f.callbacks_ = callbacks;
        f.user_ = user;
        // A rate of zero or below falls back to 60 frames a second.
        f.frameRate_ = frameRate > 0 ? frameRate : 60;
        ++f.execCalls_;
        // kExecGaveUp is returned when the frames run out without a quit.
        int result = kExecGaveUp;
        try {
            if (f.script_) {
                f.script_(f);
                // With a script, the script drives the frames and the result is quitCode_ whether
                // or not quit was called.
                result = f.quitCode_;
            } else {
                // Without a script, up to maxFrames frames run, each 1000 / frameRate ms long
                // (about 16.67 ms at 60), stopping early after a quit.
                for (int i = 0; i < f.maxFrames && !f.quit_; ++i) f.frame(1000.0 / f.frameRate_);
                if (f.quit_) result = f.quitCode_;
            }
        } catch (...) {
            // Clearing callbacks_ before rethrowing lets a later exec run instead of being refused
            // as nested.
            f.callbacks_ = nullptr;
            throw;
        }
        f.callbacks_ = nullptr;
        return result;
    }
    // Quit only sets flags; the loop checks them between frames, so the current frame finishes.
    static void lime_app_quit(int code) {
        fake().quit_ = true;
        fake().quitCode_ = code;
    }
    static void lime_app_set_frame_rate(int rate) { fake().frameRate_ = rate; }
    static double lime_time_ms() { return fake().now_; }

    // --- windows ---
    static lime_window* lime_window_create(const lime_window_config* config) {
        FakeNative& f = fake();
        // failed records lastError_ and returns the given failure value.
        if (f.failWindowCreate || !config) return f.failed("lime_window_create", nullptr);
        auto w = std::make_unique<FakeWindowState>();
        // The id is the index the window will have, so handle(windowCount() - 1) refers to this
        // window.
        w->id = f.windowCount();
        w->config = *config;
        w->title = config->title ? config->title : "";
        w->config.title = nullptr; // the caller's text need not outlive the call
        w->fullscreen = config->fullscreen != 0;
        // The saved size keeps the requested size, so leaving fullscreen restores it.
        w->savedWidth = w->width = config->width;
        w->savedHeight = w->height = config->height;
        if (w->fullscreen) w->width = f.screenW_, w->height = f.screenH_;
        f.windows_.push_back(std::move(w));
        return f.handle(f.windowCount() - 1);
    }
    static void lime_window_close(lime_window* w) { win(w)->closed = true; }
    static void lime_window_set_title(lime_window* w, const char* title) {
        win(w)->title = title ? title : "";
    }
    static void lime_window_get_size(lime_window* w, int* width, int* height) {
        if (width) *width = win(w)->width;
        if (height) *height = win(w)->height;
    }
    static double lime_window_get_scale(lime_window* w) { return win(w)->scale; }
    static int lime_window_get_fullscreen(lime_window* w) { return win(w)->fullscreen ? 1 : 0; }
    static void lime_window_set_fullscreen(lime_window* w, int on) {
        FakeNative& f = fake();
        FakeWindowState& s = *win(w);
        // Setting the mode a window is already in changes nothing and queues no events.
        if ((on != 0) == s.fullscreen) return;
        s.fullscreen = on != 0;
        if (s.fullscreen) {
            s.savedWidth = s.width, s.savedHeight = s.height;
            s.width = f.screenW_, s.height = f.screenH_;
        } else {
            s.width = s.savedWidth, s.height = s.savedHeight;
        }
        // The fullscreen and resize events are queued, not sent, and reach the window_event
        // callback at the start of the next frame, in this order.
        f.queued_.push_back({s.id, LIME_WINDOW_FULLSCREEN, s.fullscreen ? 1 : 0, 0});
        f.queued_.push_back({s.id, LIME_WINDOW_RESIZE, s.width, s.height});
    }
    static void lime_window_set_cursor(lime_window* w, int cursor) { win(w)->cursor = cursor; }
    static const char* lime_window_get_context_type(lime_window* w) {
        // The context type is "opengl" when the window was created with hardware set, otherwise
        // "software".
        return win(w)->config.hardware ? "opengl" : "software";
    }

    // --- drawing ---
    static lime_texture* lime_texture_create(lime_window* w, int width, int height, const uint32_t* pixels) {
        FakeNative& f = fake();
        // Bad sizes or no pixels give nullptr without setting lastError_.
        if (width <= 0 || height <= 0 || !pixels) return nullptr;
        auto t = std::make_unique<FakeTexture>();
        // Ids come from a counter and are never reused; textures_ owns each texture.
        t->id = f.nextTexture_++;
        t->window = win(w)->id;
        t->width = width, t->height = height;
        t->pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
        t->uploads = 1;
        FakeTexture* raw = t.get();
        f.textures_[raw->id] = std::move(t);
        return reinterpret_cast<lime_texture*>(raw);
    }
    // As lime_texture_create from lime_image_decode_into's pixels, transparent when they do not decode.
    static lime_texture* lime_texture_create_from_image(lime_window* w, const unsigned char* data,
                                                        size_t size, int width, int height) {
        if (width <= 0 || height <= 0) return nullptr;
        int fw = 0, fh = 0;
        uint32_t argb = 0;
        // The picture decodes only when its stated size matches the requested one; otherwise the
        // texture is fully transparent.
        const bool decodes = readFakeImage(data, size, fw, fh, argb) && fw == width && fh == height;
        const std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                           decodes ? argb : 0);
        ++fake().texturesFromImages;
        // Going through lime_texture_create gives the texture an id and an upload count of 1 like
        // any other.
        return lime_texture_create(w, width, height, pixels.data());
    }
    static int lime_texture_update(lime_texture* t, const uint32_t* pixels) {
        FakeNative& f = fake();
        if (f.failTextureUpload || !t || !pixels) return f.failed("lime_texture_update", 0);
        FakeTexture& s = *tex(t);
        // Copies as many pixels as the texture held when created, so the caller must supply that
        // many.
        std::copy(pixels, pixels + s.pixels.size(), s.pixels.begin());
        ++s.uploads;
        return 1;
    }
    static void lime_texture_destroy(lime_texture* t) {
        // Erasing frees the texture, so its handle must not be used again.
        if (t) fake().textures_.erase(tex(t)->id);
    }
    static void lime_render_begin(lime_window* w, uint32_t argb) {
        FakeWindowState& s = *win(w);
        ++s.beginCount;
        s.clearColor = argb;
        // Each frame starts with no recorded draws and no clip, and the frame buffer is refilled
        // with the clear colour at the drawable size.
        s.drawing.clear();
        s.clip.reset();
        const auto [dw, dh] = drawableSize(s);
        s.frame.assign(static_cast<size_t>(dw) * static_cast<size_t>(dh), argb);
    }
    static void lime_render_clip(lime_window* w, int x, int y, int width, int height) {
        win(w)->clip = std::array<int, 4>{x, y, width, height};
    }
    static void lime_render_draw(lime_window* w, lime_texture* t, const double* m, double alpha,
                                 int smoothing) {
        FakeWindowState& s = *win(w);
        if (t && tex(t)->window != s.id) return; // a texture draws only on its own window
        FakeDraw d;
        d.window = s.id;
        // A null texture is still recorded as a draw, with texture id -1.
        d.texture = t ? tex(t)->id : -1;
        std::copy(m, m + 6, d.matrix.begin());
        d.alpha = alpha;
        d.smoothing = smoothing != 0;
        s.drawing.push_back(d);
        // Draws are always recorded; pixels are blended into the frame only when compositing is
        // on.
        if (t && fake().compositing) composite(s, *tex(t), d.matrix, alpha);
    }
    static void lime_render_present(lime_window* w) {
        FakeWindowState& s = *win(w);
        ++s.presentCount;
        // Reads and inspection see only what the last present copied, not draws made since.
        s.presented = s.drawing;
        s.shown = s.frame;
    }
    static int lime_render_read_pixels(lime_window* w, int x, int y, int width, int height, uint32_t* out) {
        FakeWindowState& s = *win(w);
        const auto [dw, dh] = drawableSize(s);
        // Fails before the first present or when the rectangle does not lie wholly inside the
        // drawable area.
        if (s.shown.empty() || x < 0 || y < 0 || width < 0 || height < 0 || x + width > dw || y + height > dh)
            return 0;
        // Rows are taken from shown with a stride of the drawable width and packed tightly into
        // out.
        for (int row = 0; row < height; ++row)
            std::copy_n(&s.shown[static_cast<size_t>(y + row) * dw + x], width,
                        out + static_cast<size_t>(row) * width);
        return 1;
    }

    static std::pair<int, int> drawableSize(const FakeWindowState& s) {
        // The drawable size is the logical size times the scale, truncated: 800 by 600 at scale
        // 1.5 gives 1200 by 900.
        return {static_cast<int>(s.width * s.scale), static_cast<int>(s.height * s.scale)};
    }
    // Source-over blending, with the source's alpha multiplied by the draw alpha clamped to 0..1;
    // an opaque source at alpha 0.5 over an opaque pixel gives sa 0.5, da 1 and oa 1, so each
    // channel is the mean of the two.
    static uint32_t over(uint32_t dst, uint32_t src, double alpha) {
        const double sa = ((src >> 24) & 0xFF) / 255.0 * std::clamp(alpha, 0.0, 1.0);
        const double da = ((dst >> 24) & 0xFF) / 255.0;
        const double oa = sa + da * (1 - sa);
        // When both pixels are fully transparent the result is 0, which also avoids dividing by
        // zero.
        if (oa <= 0) return 0;
        uint32_t out = static_cast<uint32_t>(std::lround(oa * 255)) << 24;
        // Shifts 0, 8 and 16 pick the blue, green and red bytes of an ARGB pixel.
        for (int shift = 0; shift <= 16; shift += 8) {
            const double sc = (src >> shift) & 0xFF, dc = (dst >> shift) & 0xFF;
            out |= static_cast<uint32_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa)) << shift;
        }
        return out;
    }
    // Nearest sampling at pixel centres through the inverse transform.
    static void composite(FakeWindowState& s, const FakeTexture& t, const std::array<double, 6>& m,
                          double alpha) {
        const double det = m[0] * m[3] - m[1] * m[2];
        // A zero determinant cannot be inverted, so a degenerate transform or a non-positive alpha
        // draws nothing.
        if (det == 0 || alpha <= 0) return;
        const auto [dw, dh] = drawableSize(s);
        // With no clip set, the whole drawable area is used.
        const std::array<int, 4> clip = s.clip.value_or(std::array<int, 4>{0, 0, dw, dh});
        // The loops are bounded by both the clip and the drawable area, so a clip reaching outside
        // stays in the frame.
        for (int y = std::max(0, clip[1]); y < std::min(dh, clip[1] + clip[3]); ++y)
            for (int x = std::max(0, clip[0]); x < std::min(dw, clip[0] + clip[2]); ++x) {
                const double px = x + 0.5 - m[4], py = y + 0.5 - m[5];
                // The transform maps texel (u, v) to (m0·u + m2·v + m4, m1·u + m3·v + m5), and
                // this is its inverse; with identity and m4 = 10, pixel x = 10 gives u = 0.5,
                // which is texel 0.
                const double u = (m[3] * px - m[2] * py) / det, v = (m[0] * py - m[1] * px) / det;
                // Pixels whose centre maps outside the texture are left alone.
                if (u < 0 || v < 0 || u >= t.width || v >= t.height) continue;
                const size_t at = static_cast<size_t>(y) * dw + x;
                s.frame[at] = over(
                    s.frame[at], t.pixels[static_cast<size_t>(v) * t.width + static_cast<size_t>(u)], alpha);
            }
    }

    // --- pictures ---
    // "FAKEIMG <width> <height> <argb hex>": one colour.
    static bool readFakeImage(const unsigned char* data, size_t size, int& w, int& h, uint32_t& argb) {
        std::istringstream in;
        // Width and height are decimal and the colour is hex; a zero or negative size fails.
        return readTagged(data, size, "FAKEIMG ", in) && (in >> w >> h >> std::hex >> argb) && w > 0 && h > 0;
    }
    static int lime_image_check(const unsigned char* data, size_t size, int* width, int* height) {
        int w = 0, h = 0;
        uint32_t argb = 0;
        // Counted before parsing, so failed checks are counted too.
        ++fake().imagesChecked;
        if (!readFakeImage(data, size, w, h, argb)) return 0;
        *width = w, *height = h;
        return 1;
    }
    static int lime_image_decode_into(const unsigned char* data, size_t size, int width, int height,
                                      uint32_t* out) {
        int w = 0, h = 0;
        uint32_t argb = 0;
        // A size other than the one asked for fails without touching out.
        if (!out || !readFakeImage(data, size, w, h, argb) || w != width || h != height) return 0;
        std::fill(out, out + static_cast<size_t>(w) * static_cast<size_t>(h), argb);
        // Only successful decodes are counted.
        ++fake().imagesDecoded;
        return 1;
    }

    // --- fonts ---
    static lime_font* openFamily(const std::string& family) {
        // fonts_ owns the data keyed by its own address, which is also the handle returned.
        auto owned = std::make_unique<FontData>(FontData{family, {}});
        FontData* raw = owned.get();
        fake().fonts_[raw] = std::move(owned);
        return reinterpret_cast<lime_font*>(raw);
    }
    static lime_font* lime_font_open_file(const char* path) {
        // Counted before the lookup, so failed opens are counted as well.
        ++fake().fontOpenCalls;
        auto& files = fake().fontFiles_;
        // A null path is treated like one not registered in fontFiles_.
        auto it = path ? files.find(path) : files.end();
        return it == files.end() ? nullptr : openFamily(it->second);
    }
    static lime_font* lime_font_open_memory(const unsigned char* data, size_t size) {
        ++fake().fontOpenCalls;
        std::istringstream in;
        std::string family;
        // The family is the rest of the first line after the tag; an empty family gives nullptr.
        if (!readTagged(data, size, "FAKEFONT ", in) || !std::getline(in, family) || family.empty())
            return nullptr;
        return openFamily(family);
    }
    static void lime_font_close(lime_font* f) {
        if (f) fake().fonts_.erase(font(f));
    }
    static void lime_font_get_metrics(lime_font*, lime_font_metrics* out) {
        *out = lime_font_metrics{800, -200, 1200, 256, -100, 50, 1000};
    }
    static const char* lime_font_get_family(lime_font* f) { return font(f)->family.c_str(); }
    // Line metrics scale with size: size 20 gives ascent 16, descent 4 and line height 24.
    static void lime_font_get_line_metrics(lime_font*, int size, int* ascent, int* descent, int* lineHeight) {
        *ascent = static_cast<int>(std::lround(size * 0.8));
        *descent = static_cast<int>(std::lround(size * 0.2));
        *lineHeight = static_cast<int>(std::lround(size * 1.2));
    }
    static int lime_font_render_glyph(lime_font* f, uint32_t codepoint, int size, lime_glyph* out) {
        // Blank characters get no bitmap but still advance.
        const bool blank = codepoint == ' ' || codepoint == '\t' || codepoint == '\r' || codepoint == '\n';
        // By default a glyph is half the size wide, at least 1, and advances half the size.
        int w = blank ? 0 : std::max(1, size / 2);
        double advance = size / 2.0;
        // When set, the glyphWidth hook decides the width, and returning no value makes the glyph
        // missing.
        if (const auto& widthOf = fake().glyphWidth) {
            const std::optional<int> width = widthOf(codepoint, size);
            if (!width) return 0;
            w = *width, advance = *width + 0.5;
        } else if (codepoint == 0xFFFF) {
            return 0; // a code point the fake font lacks
        }
        const int h = w == 0 ? 0 : static_cast<int>(std::lround(size * 0.8));
        // The coverage buffer lives in the font's data, so the pointer handed out stays valid
        // until the next glyph render on that font or its close.
        font(f)->coverage.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 255);
        *out = lime_glyph{w, h, w, 0, h, advance, font(f)->coverage.data()};
        return 1;
    }
    static int lime_font_find_fallback(const char*, char* outPath, int capacity) {
        const std::string& path = fake().fallback_;
        // Fails when there is no fallback or the buffer cannot hold the path plus its NUL: a
        // 10-byte path needs a capacity of 11.
        if (path.empty() || capacity <= static_cast<int>(path.size())) return 0;
        std::memcpy(outPath, path.c_str(), path.size() + 1);
        return static_cast<int>(path.size());
    }

    static int lime_font_find_for_char(uint32_t, char*, int) {
        ++fake().charLookups;
        return 0; // every fake font has the same glyphs: none holds what one lacks
    }

    // --- audio ---
    static lime_audio* lime_audio_decode(const unsigned char* data, size_t size) {
        std::istringstream in;
        double ms = 0;
        // Data without the tag, an unparsable duration or a negative one gives nullptr.
        if (!readTagged(data, size, "FAKEWAV ", in) || !(in >> ms) || ms < 0) return nullptr;
        FakeNative& f = fake();
        auto owned = std::make_unique<AudioData>(AudioData{f.nextAudio_++, ms});
        AudioData* raw = owned.get();
        f.audio_[raw] = std::move(owned);
        return reinterpret_cast<lime_audio*>(raw);
    }
    static void lime_audio_free(lime_audio* a) {
        if (a) fake().audio_.erase(audio(a));
    }
    static double lime_audio_duration_ms(lime_audio* a) { return audio(a)->durationMs; }
    static int lime_audio_play(lime_audio* a, int passes, double gain, double pan) {
        FakeNative& f = fake();
        // Fails with -1 and records lastError_ when forced to, or when there is no audio or fewer
        // than one pass.
        if (f.failPlay || !a || passes < 1) return f.failed("lime_audio_play", -1);
        // Channels come from a counter, so each play gets a new channel.
        const int channel = f.nextChannel_++;
        f.plays_.push_back({audio(a)->id, channel, passes, gain, pan});
        return channel;
    }
    static void lime_audio_pause_all() {
        fake().paused_ = true;
        ++fake().pauseCalls;
    }
    static void lime_audio_resume_all() {
        fake().paused_ = false;
        ++fake().resumeCalls;
    }
    // The pointer stays valid until the next failure overwrites lastError_ or this fake is
    // destroyed.
    static const char* lime_get_error() { return fake().lastError_.c_str(); }
};

// ---------------------------------------------------------------- installation

FakeNative::FakeNative() {
    // Only one fake may exist, because the static entry points reach it through current.
    if (current) throw std::logic_error("only one FakeNative may be alive");
// Expands once per entry of the native API, assigning the Impl function of the same name, so Impl
// must define every entry.
#define QUILLFEN_FAKE_ENTRY(ret, name, params, ...) table_.name = &Impl::name;
    LIME_NATIVE_API(QUILLFEN_FAKE_ENTRY)
#undef QUILLFEN_FAKE_ENTRY
    current = this;
    // current is set before installing, so an entry point called right away finds this fake.
    lime::system::installNative(&table_);
}

FakeNative::~FakeNative() {
    if (current == this) current = nullptr;
    // Installing null removes the fake table from the system layer.
    lime::system::installNative(nullptr);
}

// ---------------------------------------------------------------- driving the loop

void FakeNative::requireRunning() const {
    // Frames and input need the callbacks that only a running lime_app_exec has set.
    if (!callbacks_) throw std::logic_error("FakeNative: drive frames and input from inside lime_app_exec");
}

void FakeNative::deliverQueued() {
    std::vector<Queued> events;
    // Swapping empties the queue first, so events queued by the callbacks are delivered in the
    // next frame rather than in this one.
    events.swap(queued_);
    for (const Queued& q : events)
        if (callbacks_->window_event)
            callbacks_->window_event(user_, handle(q.window), q.type, q.width, q.height);
}

// The clock advances first, then queued window events, update and render, in that order.
void FakeNative::frame(double ms) {
    requireRunning();
    now_ += ms;
    deliverQueued();
    if (callbacks_->update) callbacks_->update(user_, ms);
    if (callbacks_->render) callbacks_->render(user_);
}

void FakeNative::mouse(int window, int type, double x, double y, int button) {
    requireRunning();
    if (callbacks_->mouse) callbacks_->mouse(user_, handle(window), type, x, y, button);
}

void FakeNative::windowEvent(int window, int type, int width, int height) {
    requireRunning();
    FakeWindowState& w = this->window(window);
    // The stored size changes before the callback runs, so a size read inside it is already the
    // new one.
    if (type == LIME_WINDOW_RESIZE) w.width = width, w.height = height;
    if (callbacks_->window_event) callbacks_->window_event(user_, handle(window), type, width, height);
}

void FakeNative::completeSound(int channel) {
    requireRunning();
    if (callbacks_->sound_complete) callbacks_->sound_complete(user_, channel);
}

// ---------------------------------------------------------------- look-ups and synthetic data

template <class Result> Result FakeNative::failed(const char* entry, Result failure) {
    // The message is the entry's name followed by kFakeFailure, which lime_get_error then returns.
    lastError_ = std::string(entry) + ": " + kFakeFailure;
    return failure;
}

// A linear search by address; -1 when the handle is not one of this fake's windows.
int FakeNative::windowIndex(const lime_window* h) const {
    for (size_t i = 0; i < windows_.size(); ++i)
        if (reinterpret_cast<const lime_window*>(windows_[i].get()) == h) return static_cast<int>(i);
    return -1;
}

// nullptr for an id never made or already destroyed.
const FakeTexture* FakeNative::texture(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second.get();
}

std::string FakeNative::fakeImage(int width, int height, uint32_t argb) {
    char buf[64];
    // Eight upper-case hex digits, which readFakeImage parses back: 2, 3 and 0xFF00FF00 give
    // "FAKEIMG 2 3 FF00FF00".
    std::snprintf(buf, sizeof buf, "FAKEIMG %d %d %08X", width, height, static_cast<unsigned>(argb));
    return buf;
}

// Bytes that lime_font_open_memory accepts, opening a font of that family.
std::string FakeNative::fakeFont(const std::string& family) { return "FAKEFONT " + family; }

// Bytes that lime_audio_decode accepts, with this duration in milliseconds.
std::string FakeNative::fakeSound(double durationMs) {
    std::ostringstream out;
    out << "FAKEWAV " << durationMs;
    return out.str();
}

} // namespace testsupport

// FakeNative: an in-process stand-in for the whole native module, for deterministic tests.
// Constructing one installs its table (lime::system::installNative); destroying it uninstalls.
// One fake may be alive at a time. Main thread only, like the real module.
//
// What it offers:
// - a virtual clock: lime_time_ms returns now(), moved only by setTime/advance/frame;
// - an event loop: lime_app_exec runs the installed script (setExecScript), which drives frames,
//   mouse input, window events and sound completions; without a script it runs frames of
//   1000/frameRate ms until lime_app_quit, or stops after maxFrames and returns kExecGaveUp;
// - windows with size, scale, full screen, title and cursor; going full screen resizes the
//   window to the screen size and queues the FULLSCREEN and RESIZE events for the next frame;
// - textures and a recording renderer: every lime_render_draw between begin and present is
//   recorded (texture id, matrix, alpha, smoothing) and also composited into a software frame
//   (nearest sampling, straight-alpha "over"), so read_pixels gives real pixels; a clip set by
//   lime_render_clip limits the compositing until the next begin;
// - synthetic pictures: the bytes "FAKEIMG <w> <h> <argb hex>" decode to a w×h picture of one
//   colour (see fakeImage); anything else fails to decode; a texture made from such bytes holds
//   that picture, or is transparent when they do not decode at the size asked for;
// - synthetic fonts: memory "FAKEFONT <family>" or files registered with addFontFile; glyphs are
//   solid boxes (size/2 wide, ascent high; blanks are empty), advance size/2, or as glyphWidth
//   gives them;
// - synthetic sounds: "FAKEWAV <ms>" decodes (see fakeSound); plays are recorded;
// - failure switches (failWindowCreate, failTextureUpload, failPlay): the entry point then fails
//   as the module's does, with its failure value and "<entry>: " kFakeFailure as lime_get_error.
#pragma once

#include "lime/system/NativeApi.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct FakeDraw {
    int window = -1;
    int texture = -1;
    std::array<double, 6> matrix{}; // a b c d tx ty
    double alpha = 1;
    bool smoothing = false;
};

struct FakeWindowState {
    int id = -1;
    lime_window_config config{};
    std::string title;
    int width = 0, height = 0;
    double scale = 1;
    bool fullscreen = false;
    int cursor = LIME_CURSOR_ARROW;
    bool closed = false;
    int beginCount = 0, presentCount = 0;
    uint32_t clearColor = 0;
    std::optional<std::array<int, 4>> clip; // x y width height, since the last render_begin
    std::vector<FakeDraw> drawing;          // since the last render_begin
    std::vector<FakeDraw> presented;        // the frame last presented
    std::vector<uint32_t> frame;            // the frame being drawn, drawable size
    std::vector<uint32_t> shown;            // the frame last presented
    int savedWidth = 0, savedHeight = 0;    // size before going full screen
};

struct FakeTexture {
    int id = -1;
    int window = -1;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    int uploads = 0; // create counts as the first
};

struct FakePlay {
    int audio = -1;
    int channel = -1;
    int passes = 0;
    double gain = 0, pan = 0;
};

class FakeNative {
public:
    static constexpr int kExecGaveUp = -99;
    static constexpr const char* kFakeFailure = "failed as asked";
    using Script = std::function<void(FakeNative&)>;

    FakeNative();
    ~FakeNative();
    FakeNative(const FakeNative&) = delete;
    FakeNative& operator=(const FakeNative&) = delete;

    const lime::system::NativeApi& table() const { return table_; }

    // --- clock ---
    double now() const { return now_; }
    void setTime(double ms) { now_ = ms; }
    void advance(double ms) { now_ += ms; }

    // --- event loop ---
    void setExecScript(Script script) { script_ = std::move(script); }
    int maxFrames = 600;
    bool running() const { return callbacks_ != nullptr; }
    // Inside exec only: advances the clock by ms, delivers queued window events, then calls
    // update(ms) and render().
    void frame(double ms = 1000.0 / 60.0);
    void mouse(int window, int type, double x, double y, int button = 0);
    void windowEvent(int window, int type, int width, int height);
    void completeSound(int channel);
    bool quitRequested() const { return quit_; }
    int quitCode() const { return quitCode_; }
    int frameRate() const { return frameRate_; }
    int execCalls() const { return execCalls_; }

    // --- windows ---
    int windowCount() const { return static_cast<int>(windows_.size()); }
    FakeWindowState& window(int index) { return *windows_.at(static_cast<size_t>(index)); }
    lime_window* handle(int index) {
        return reinterpret_cast<lime_window*>(windows_.at(static_cast<size_t>(index)).get());
    }
    // -1 when the handle is no window of this fake.
    int windowIndex(const lime_window* handle) const;
    void setScreenSize(int width, int height) { screenW_ = width, screenH_ = height; }
    bool failWindowCreate = false;

    // Off: draws are recorded but not composited (read_pixels then shows only the clear colour).
    bool compositing = true;

    // --- textures ---
    bool failTextureUpload = false; // lime_texture_update returns 0 and changes nothing
    int liveTextures() const { return static_cast<int>(textures_.size()); }
    int texturesCreated() const { return nextTexture_; }
    const FakeTexture* texture(int id) const;

    // --- pictures ---
    static std::string fakeImage(int width, int height, uint32_t argb);
    int imagesChecked = 0, imagesDecoded = 0; // lime_image_check calls; pictures decode_into made
    int texturesFromImages = 0;               // lime_texture_create_from_image calls

    // --- fonts ---
    static std::string fakeFont(const std::string& family);
    void addFontFile(const std::string& path, const std::string& family) { fontFiles_[path] = family; }
    void setFallbackFont(const std::string& path) { fallback_ = path; }
    int openFonts() const { return static_cast<int>(fonts_.size()); }
    int fontOpenCalls = 0; // lime_font_open_file and lime_font_open_memory, whatever they gave
    int charLookups = 0;   // lime_font_find_for_char calls, which find nothing
    // When set, a glyph's width for (code point, pixel size), none when the fonts lack it, and
    // its advance half a pixel more; unset, only U+FFFF is lacking.
    std::function<std::optional<int>(uint32_t, int)> glyphWidth;

    // --- audio ---
    static std::string fakeSound(double durationMs);
    const std::vector<FakePlay>& plays() const { return plays_; }
    bool audioPaused() const { return paused_; }
    int pauseCalls = 0, resumeCalls = 0;
    int liveAudio() const { return static_cast<int>(audio_.size()); }
    bool failPlay = false; // lime_audio_play returns -1

    // The entry points' implementations and the data behind font and audio handles.
    struct Impl;
    struct FontData {
        std::string family;
        std::vector<unsigned char> coverage;
    };
    struct AudioData {
        int id;
        double durationMs;
    };

private:
    friend struct Impl;
    void requireRunning() const;
    // Records the entry's failure as the last error; returns `failure`.
    template <class Result> Result failed(const char* entry, Result failure);
    void deliverQueued();

    lime::system::NativeApi table_{};
    std::string lastError_;
    double now_ = 0;
    Script script_;
    const lime_app_callbacks* callbacks_ = nullptr;
    void* user_ = nullptr;
    bool quit_ = false;
    int quitCode_ = 0;
    int frameRate_ = 60;
    int execCalls_ = 0;
    struct Queued {
        int window, type, width, height;
    };
    std::vector<Queued> queued_;
    std::vector<std::unique_ptr<FakeWindowState>> windows_;
    int screenW_ = 1920, screenH_ = 1080;
    std::map<int, std::unique_ptr<FakeTexture>> textures_;
    int nextTexture_ = 0;
    std::map<std::string, std::string> fontFiles_;
    std::string fallback_;
    std::map<const FontData*, std::unique_ptr<FontData>> fonts_;
    std::vector<FakePlay> plays_;
    bool paused_ = false;
    std::map<const AudioData*, std::unique_ptr<AudioData>> audio_;
    int nextAudio_ = 0, nextChannel_ = 0;
};

} // namespace testsupport

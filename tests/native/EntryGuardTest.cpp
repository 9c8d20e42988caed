// No exception crosses the module's C boundary: an allocation failure planted at each
// allocation inside an entry point, in turn, and an exception thrown from a callback inside the
// event loop, come back as the entry point's failure value and an error text naming it.
#include "NativeTestFiles.hpp"
#include "NativeWindows.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// This thread's allocations through operator new: the `failAt`-th from arming fails. Other
// threads (SDL's audio thread) are never failed.
thread_local long failAt = 0;
thread_local bool failed = false;

void* allocate(std::size_t size) {
    if (failAt > 0 && --failAt == 0) {
        failed = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void arm(long nth) {
    failed = false;
    failAt = nth;
}

// True when the planted failure was reached.
bool disarm() {
    failAt = 0;
    return failed;
}

} // namespace

// The whole process's operator new, so that the module's allocations come here too.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using nativetest::Bytes;
using nativetest::TexturePtr;
using nativetest::WindowPtr;

struct FontCloser {
    void operator()(lime_font* font) const { testsupport::loadRealNative().lime_font_close(font); }
};
struct AudioFree {
    void operator()(lime_audio* audio) const { testsupport::loadRealNative().lime_audio_free(audio); }
};

class EntryGuardTest : public ::testing::Test {
protected:
    const lime::system::NativeApi& api = testsupport::loadRealNative();

    // Fails each allocation of `call` in turn, until a run reaches none; `prepare` runs before
    // each, unfailed. `call` returns true when the entry point returned its failure value (entry
    // points of type void return none).
    void expectGuarded(
        const std::string& entry, const std::function<bool()>& call,
        const std::function<void()>& prepare = [] {}, bool returnsValue = true) {
        long nth = 1;
        for (;; ++nth) {
            prepare();
            ::testing::internal::CaptureStderr();
            arm(nth);
            const bool failure = call();
            const bool planted = disarm();
            const std::string text = ::testing::internal::GetCapturedStderr();
            if (!planted) {
                EXPECT_FALSE(failure) << entry << " fails with nothing planted";
                break;
            }
            EXPECT_TRUE(failure || !returnsValue)
                << entry << ": allocation " << nth << " failed, yet no failure value came back";
            EXPECT_EQ(text, entry + ": std::bad_alloc\n") << "allocation " << nth;
            EXPECT_EQ(api.lime_get_error(), entry + ": std::bad_alloc") << "allocation " << nth;
        }
        EXPECT_GT(nth, 1) << entry << " allocated nothing: the case plants no failure";
    }
};

TEST_F(EntryGuardTest, AllocationFailuresComeBackAsFailureValues) {
    const lime_window_config hidden = nativetest::hiddenWindow("guarded", 32, 24);
    lime_window_config shown = hidden;
    shown.hidden = 0;
    const WindowPtr window{api.lime_window_create(&hidden)};
    const WindowPtr onScreen{api.lime_window_create(&shown)};
    ASSERT_TRUE(window && onScreen);
    const std::vector<uint32_t> pixels(8 * 8, 0xFF336699u);
    const TexturePtr texture{api.lime_texture_create(window.get(), 8, 8, pixels.data())};
    const TexturePtr shownTexture{api.lime_texture_create(onScreen.get(), 8, 8, pixels.data())};
    const Bytes png = nativetest::readFile(nativetest::fixture("rgba_4x3.png"));
    const Bytes wav = nativetest::readFile(nativetest::fixture("square_100ms.wav"));
    const Bytes font = nativetest::readFile("/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf");
    ASSERT_TRUE(texture && shownTexture && !png.empty() && !wav.empty() && !font.empty());
    const std::unique_ptr<lime_font, FontCloser> opened{api.lime_font_open_memory(font.data(), font.size())};
    ASSERT_TRUE(opened);
    const double moved[6] = {1, 0, 0, 1, 4, 4};

    // What each returns: a handle (NULL), a count or flag (0), or nothing.
    expectGuarded("lime_window_create", [&] {
        const WindowPtr made{api.lime_window_create(&hidden)};
        return made == nullptr;
    });
    expectGuarded("lime_texture_create", [&] {
        const TexturePtr made{api.lime_texture_create(window.get(), 8, 8, pixels.data())};
        return made == nullptr;
    });
    expectGuarded("lime_texture_create_from_image", [&] {
        const TexturePtr made{api.lime_texture_create_from_image(window.get(), png.data(), png.size(), 4, 3)};
        return made == nullptr;
    });
    expectGuarded("lime_font_open_memory", [&] {
        const std::unique_ptr<lime_font, FontCloser> made{
            api.lime_font_open_memory(font.data(), font.size())};
        return made == nullptr;
    });
    expectGuarded("lime_audio_decode", [&] {
        const std::unique_ptr<lime_audio, AudioFree> made{api.lime_audio_decode(wav.data(), wav.size())};
        return made == nullptr;
    });
    int size = 40;
    expectGuarded("lime_font_render_glyph", [&] {
        lime_glyph glyph{};
        return api.lime_font_render_glyph(opened.get(), 0x6F22, ++size, &glyph) == 0; // a new size each time
    });
    expectGuarded("lime_font_find_fallback", [&] {
        char path[4096];
        return api.lime_font_find_fallback("IPAMincho", path, sizeof path) == 0;
    });
    expectGuarded("lime_font_find_for_char", [&] {
        char path[4096];
        return api.lime_font_find_for_char(0x3042, path, sizeof path) == 0;
    });
    // A frame of no draws yet: the first draw makes room.
    const auto emptyFrame = [&] {
        api.lime_render_begin(window.get(), 0xFF000000u);
        api.lime_render_present(window.get());
    };
    expectGuarded(
        "lime_render_draw",
        [&] {
            api.lime_render_draw(window.get(), texture.get(), moved, 1.0, 0);
            return false;
        },
        emptyFrame, false);
    // A shown window compares each frame with the one it shows.
    api.lime_render_begin(onScreen.get(), 0xFF000000u);
    api.lime_render_present(onScreen.get());
    double x = 0;
    expectGuarded(
        "lime_render_present",
        [&] {
            api.lime_render_present(onScreen.get());
            return false;
        },
        [&] {
            const double shifted[6] = {1, 0, 0, 1, ++x, 2};
            api.lime_render_begin(onScreen.get(), 0xFF000000u);
            api.lime_render_draw(onScreen.get(), shownTexture.get(), shifted, 1.0, 0);
        },
        false);
    // The module still works after the failures.
    uint32_t pixel = 0;
    api.lime_render_begin(window.get(), 0xFF000000u);
    api.lime_render_draw(window.get(), texture.get(), moved, 1.0, 0);
    api.lime_render_present(window.get());
    EXPECT_EQ(api.lime_render_read_pixels(window.get(), 5, 5, 1, 1, &pixel), 1);
    EXPECT_EQ(pixel, 0xFF336699u);
}

TEST_F(EntryGuardTest, AnExceptionFromACallbackEndsTheLoopWithItsFailureValue) {
    lime_app_callbacks throwing{};
    throwing.update = [](void*, double) { throw std::runtime_error("planted in update"); };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(api.lime_app_exec(&throwing, nullptr, 0), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "lime_app_exec: planted in update\n");
    // The loop is not left marked as running.
    lime_app_callbacks quitting{};
    quitting.update = [](void*, double) { testsupport::loadRealNative().lime_app_quit(3); };
    EXPECT_EQ(api.lime_app_exec(&quitting, nullptr, 0), 3);
}

} // namespace

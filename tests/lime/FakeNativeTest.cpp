// The in-process native fake: the contract cases that the real module passes too
// (tests/native/NativeContractTest.cpp), then what only the fake offers.
#include "support/FakeNative.hpp"
#include "support/NativeContract.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using lime::system::native;
using testsupport::FakeNative;

namespace {

// Each instance checks one shared contract case against the fake's function table.
class FakeNativeContract : public ::testing::TestWithParam<testsupport::ContractCase> {
protected:
    FakeNative fake;
};

TEST_P(FakeNativeContract, Holds) { GetParam().check(fake.table()); }

INSTANTIATE_TEST_SUITE_P(Cases, FakeNativeContract, ::testing::ValuesIn(testsupport::nativeContractCases()),
                         testsupport::contractCaseName);

// The check is an assertion and is compiled out under NDEBUG, hence the skip. The threadsafe
// death-test style re-runs the test in a fresh process, which suits a test that starts a thread.
TEST(NativeTableDeathTest, AUseOffTheMainThreadIsCaught) {
#ifdef NDEBUG
    GTEST_SKIP() << "an assertion";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakeNative fake;
    EXPECT_DEATH(std::thread([] { native().lime_time_ms(); }).join(), "off the main thread");
}

// Value-initialises the config so that every field the tests do not set is zero, then fills in a
// title and a size.
lime_window_config config(int w, int h) {
    lime_window_config c{};
    c.title = "t";
    c.width = w;
    c.height = h;
    return c;
}

// The check reports a 3 by 2 size, and decoding into a 6-pixel buffer stores the colour at index
// 5, the last pixel. Asking for 2 by 3 fails even though the pixel count is the same. Of the three
// decode calls only one succeeds, and the counters read 2 checks and 1 decode.
TEST(FakeNative, DecodesOnlyTheSyntheticPictureFormat) {
    FakeNative fake;
    const std::string good = FakeNative::fakeImage(3, 2, 0x80FF0000);
    const auto* bytes = reinterpret_cast<const unsigned char*>(good.data());
    int w = 0, h = 0;
    ASSERT_EQ(native().lime_image_check(bytes, good.size(), &w, &h), 1);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    std::vector<uint32_t> px(6);
    ASSERT_EQ(native().lime_image_decode_into(bytes, good.size(), 3, 2, px.data()), 1);
    EXPECT_EQ(px[5], 0x80FF0000u);
    EXPECT_EQ(native().lime_image_decode_into(bytes, good.size(), 2, 3, px.data()), 0) << "not that size";
    const std::string bad = "JFIF....";
    const auto* badBytes = reinterpret_cast<const unsigned char*>(bad.data());
    EXPECT_EQ(native().lime_image_check(badBytes, bad.size(), &w, &h), 0);
    EXPECT_EQ(native().lime_image_decode_into(badBytes, bad.size(), 3, 2, px.data()), 0);
    EXPECT_EQ(fake.imagesChecked, 2);
    EXPECT_EQ(fake.imagesDecoded, 1);
}

// The matrix scales the 1 by 1 texture by 2 and moves it to (1, 1), covering pixels (1, 1) to (2,
// 2). Index 5 is (1, 1): half of 0xFFFF0000 over 0xFF0000FF averages 0xFF and 0x00 to 0x80 in each
// channel, giving 0xFF800080. Indices 0 and 15 lie outside and keep the clear colour.
TEST(FakeNative, CompositesDrawsWithStraightAlpha) {
    FakeNative fake;
    lime_window_config c = config(4, 4);
    lime_window* win = native().lime_window_create(&c);
    const uint32_t red[] = {0xFFFF0000};
    lime_texture* t = native().lime_texture_create(win, 1, 1, red);
    native().lime_render_begin(win, 0xFF0000FF);
    const double m[] = {2, 0, 0, 2, 1, 1}; // 2×2 pixels at (1, 1)
    native().lime_render_draw(win, t, m, 0.5, 0);
    native().lime_render_present(win);
    uint32_t out[16];
    ASSERT_EQ(native().lime_render_read_pixels(win, 0, 0, 4, 4, out), 1);
    EXPECT_EQ(out[0], 0xFF0000FFu);
    EXPECT_EQ(out[5], 0xFF800080u) << std::hex << out[5];
    EXPECT_EQ(out[15], 0xFF0000FFu);
    ASSERT_EQ(fake.window(0).presented.size(), 1u);
    EXPECT_DOUBLE_EQ(fake.window(0).presented[0].alpha, 0.5);
    native().lime_texture_destroy(t);
    EXPECT_EQ(fake.liveTextures(), 0);
}

// Going full screen sends no event at once. The script's frame() delivers FULLSCREEN and then
// RESIZE, quitting with 3 becomes exec's result, and the window takes the 1920 by 1080 screen
// size.
TEST(FakeNative, FullScreenResizesAndQueuesEventsForTheNextFrame) {
    FakeNative fake;
    fake.setScreenSize(1920, 1080);
    lime_window_config c = config(800, 600);
    lime_window* win = native().lime_window_create(&c);
    std::vector<int> seen;
    lime_app_callbacks cb{};
    // A lambda without captures converts to the plain function pointer the callback struct needs;
    // the user pointer passed to exec carries the vector.
    cb.window_event = [](void* user, lime_window*, int type, int, int) {
        static_cast<std::vector<int>*>(user)->push_back(type);
    };
    fake.setExecScript([&](FakeNative& f) {
        native().lime_window_set_fullscreen(win, 1);
        EXPECT_TRUE(seen.empty());
        f.frame();
        native().lime_app_quit(3);
    });
    EXPECT_EQ(native().lime_app_exec(&cb, &seen, 60), 3);
    EXPECT_EQ(seen, (std::vector<int>{LIME_WINDOW_FULLSCREEN, LIME_WINDOW_RESIZE}));
    int w = 0, h = 0;
    native().lime_window_get_size(win, &w, &h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
}

// With no script, exec runs maxFrames updates and returns kExecGaveUp. The fake clock reads 100
// after five frames at a rate argument of 50, which is 20 a frame.
TEST(FakeNative, ExecWithoutScriptStopsAfterMaxFrames) {
    FakeNative fake;
    fake.maxFrames = 5;
    int updates = 0;
    lime_app_callbacks cb{};
    cb.update = [](void* user, double) { ++*static_cast<int*>(user); };
    EXPECT_EQ(native().lime_app_exec(&cb, &updates, 50), FakeNative::kExecGaveUp);
    EXPECT_EQ(updates, 5);
    EXPECT_DOUBLE_EQ(fake.now(), 100.0);
}

// A play with 2 passes returns 0 and is recorded with those passes. Glyph 'A' at size 20 renders
// 10 by 16. A path the fake does not know opens no font, and freeing and closing bring the live
// counts back to zero.
TEST(FakeNative, SyntheticSoundsAndFonts) {
    FakeNative fake;
    const std::string wav = FakeNative::fakeSound(250);
    lime_audio* a =
        native().lime_audio_decode(reinterpret_cast<const unsigned char*>(wav.data()), wav.size());
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(native().lime_audio_duration_ms(a), 250.0);
    EXPECT_EQ(native().lime_audio_play(a, 2, 1.0, 0.0), 0);
    ASSERT_EQ(fake.plays().size(), 1u);
    EXPECT_EQ(fake.plays()[0].passes, 2);
    native().lime_audio_free(a);
    EXPECT_EQ(fake.liveAudio(), 0);

    const std::string ttf = FakeNative::fakeFont("Box Sans");
    lime_font* f =
        native().lime_font_open_memory(reinterpret_cast<const unsigned char*>(ttf.data()), ttf.size());
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(native().lime_font_get_family(f), "Box Sans");
    lime_glyph g{};
    ASSERT_EQ(native().lime_font_render_glyph(f, 'A', 20, &g), 1);
    EXPECT_EQ(g.width, 10);
    EXPECT_EQ(g.height, 16);
    EXPECT_EQ(native().lime_font_open_file("missing.otf"), nullptr);
    native().lime_font_close(f);
    EXPECT_EQ(fake.openFonts(), 0);
}

} // namespace

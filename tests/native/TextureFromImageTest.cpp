// A texture made straight from a picture's file, band by band, draws exactly like one made from
// the file's decoded pixels, on the software and OpenGL renderers; data that does not decode at
// the size asked for gives a wholly transparent texture, even when some bands had decoded.
#include "NativeTestFiles.hpp"
#include "NativeWindows.hpp"
#include "native/Image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

using nativetest::Bytes;
using nativetest::TexturePtr;
using nativetest::WindowPtr;

// The frame is 48 x 80, a little larger than the largest case (40 x 75), so the moved draw fits
// whole with room for its offset.
constexpr int kWidth = 48, kHeight = 80;
// The colour each frame is cleared to; a wholly transparent texture leaves every pixel at this
// value, which the check after each case relies on.
constexpr uint32_t kBackground = 0xFF203040;

// The parameter picks the renderer: true asks for a hardware window, false for a software one.
class TextureFromImage : public ::testing::TestWithParam<bool> {
protected:
    // Members are initialised in declaration order: api and config must come before window, which
    // uses both.
    const lime::system::NativeApi& api = testsupport::loadRealNative();
    // GetParam is already usable in member initialisers, so the config can take its hardware flag
    // here.
    lime_window_config config = [] {
        lime_window_config c = nativetest::hiddenWindow("texture from image", kWidth, kHeight);
        c.hardware = GetParam() ? 1 : 0;
        return c;
    }();
    // Made in the constructor, where ASSERT cannot be used; a null window is caught in SetUp.
    WindowPtr window{api.lime_window_create(&config)};

    void SetUp() override {
        ASSERT_NE(window, nullptr);
        // A hardware request may come up without OpenGL, and that run would only repeat the
        // software one, so it is skipped.
        if (GetParam() && std::string(api.lime_window_get_context_type(window.get())) != "opengl")
            GTEST_SKIP() << "no OpenGL here";
    }

    // The frame with the texture drawn moved (its visible texels only), and then stretched and
    // filtered (the whole texture, or a 1 x 1's texel as a rectangle).
    std::vector<uint32_t> drawn(lime_texture* texture) {
        // moved shifts the texture by (3, 2) at its own size, so a 40 x 75 case covers 43 x 77 of
        // the 48 x 80 frame; stretched scales by 1.5 and 1.25 and shifts by (5, 4), so 40 x 75
        // runs to 65 x 97.75 and only its part inside the frame is compared.
        const std::array<double, 6> moved{1, 0, 0, 1, 3, 2}, stretched{1.5, 0, 0, 1.25, 5, 4};
        std::vector<uint32_t> frames;
        // Smoothing is off for the moved draw and on for the stretched one, so filtering is only
        // exercised where texels are scaled.
        for (const auto& [m, smoothing] : {std::pair{moved, 0}, std::pair{stretched, 1}}) {
            api.lime_render_begin(window.get(), kBackground);
            api.lime_render_draw(window.get(), texture, m.data(), 1.0, smoothing);
            api.lime_render_present(window.get());
            std::vector<uint32_t> frame(kWidth * kHeight);
            // ASSERT cannot be used in a function returning a value, so a failed read is recorded
            // and the loop goes on.
            EXPECT_EQ(api.lime_render_read_pixels(window.get(), 0, 0, kWidth, kHeight, frame.data()), 1);
            // Both frames are joined, so one comparison covers both draws: 2 x 48 x 80 = 7680
            // values.
            frames.insert(frames.end(), frame.begin(), frame.end());
        }
        return frames;
    }
};

// What the image makes of the data today: decode_into's pixels, all 0 when they do not decode.
std::vector<uint32_t> decodedPixels(const Bytes& data, int width, int height) {
    // The product is taken in size_t so large sizes do not overflow int.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // decode_into may have written some bands before failing, so on failure the buffer is zeroed,
    // giving the transparent pixels the file texture must match.
    if (!testsupport::loadRealNative().lime_image_decode_into(data.data(), data.size(), width, height,
                                                              pixels.data()))
        std::fill(pixels.begin(), pixels.end(), 0);
    return pixels;
}

TEST_P(TextureFromImage, DrawsLikeTheTextureOfTheDecodedPixels) {
    const auto file = [](const char* name) { return nativetest::readFile(nativetest::fixture(name)); };
    // Read once because three cases use it: whole, truncated to three quarters, and asked for at
    // 40 x 74.
    const Bytes margins = file("margins_40x75.png");
    const struct {
        const char* name;
        Bytes data;
        int width, height;
    } cases[] = {
        // 75 rows: two full bands and a short one.
        {"baseline 4:2:0 jpeg", file("plasma_40x75_420.jpg"), 40, 75},
        {"progressive 4:2:0 jpeg", file("plasma_40x75_420_progressive.jpg"), 40, 75},
        {"cmyk jpeg", file("cmyk_16x8.jpg"), 16, 8},
        {"png with translucent texels in transparent margins", margins, 40, 75},
        {"interlaced png", file("margins_40x75_interlaced.png"), 40, 75},
        {"png translucent in its first band only", file("fade_8x40.png"), 8, 40},
        {"palette png", file("rgba_4x3_palette.png"), 4, 3},
        {"translucent 1x1 png", file("translucent_1x1.png"), 1, 1},
        {"png cut off after its first band", nativetest::truncated(margins, margins.size() * 3 / 4), 40, 75},
        {"png asked for at another size", margins, 40, 74},
        {"no picture", nativetest::noise(300, 3), 8, 8},
    };
    for (const auto& c : cases) {
        const std::vector<uint32_t> pixels = decodedPixels(c.data, c.width, c.height);
        TexturePtr fromPixels{api.lime_texture_create(window.get(), c.width, c.height, pixels.data())};
        // Gets the encoded bytes and the asked size, so the decoding happens inside the module.
        TexturePtr fromFile{api.lime_texture_create_from_image(window.get(), c.data.data(), c.data.size(),
                                                               c.width, c.height)};
        // ASSERT ends the whole test at the first case without a texture; the case name says
        // which.
        ASSERT_NE(fromPixels, nullptr) << c.name;
        ASSERT_NE(fromFile, nullptr) << c.name;
        const std::vector<uint32_t> expected = drawn(fromPixels.get());
        EXPECT_EQ(drawn(fromFile.get()), expected) << c.name;
        // True when decoding failed (cut-off, wrong size, noise) or the picture itself is all 0.
        const bool transparent = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == 0; });
        // Both textures drawing the same non-transparent wrong thing would pass the equality
        // check, so transparent cases must also leave the frame all background.
        if (transparent) {
            EXPECT_TRUE(std::all_of(expected.begin(), expected.end(), [](uint32_t p) {
                return p == kBackground;
            })) << c.name;
        }
    }
}

// The cut-off case above is only strong if the decoder had handed on a band before it failed.
TEST(TextureFromImageFixture, TheCutOffPngDecodesMoreThanABandBeforeItFails) {
    // If the truncation left no whole band, the cut-off case above could not tell a texture made
    // of partial bands from a transparent one.
    const Bytes margins = nativetest::readFile(nativetest::fixture("margins_40x75.png"));
    const Bytes cut = nativetest::truncated(margins, margins.size() * 3 / 4);
    std::vector<uint32_t> pixels(40 * 75, 0);
    ASSERT_EQ(
        testsupport::loadRealNative().lime_image_decode_into(cut.data(), cut.size(), 40, 75, pixels.data()),
        0);
    // The row just past the first band: kBandRows + 1 rows of 40 pixels each; a non-zero pixel
    // there shows more than one band was written before decode_into returned 0.
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(native::kBandRows + 1) * 40;
    EXPECT_TRUE(std::any_of(row, row + 40, [](uint32_t p) { return p != 0; }));
}

TEST(TextureFromImageArguments, RefusedLikeTextureCreate) {
    const auto& api = testsupport::loadRealNative();
    lime_window_config config = nativetest::hiddenWindow("texture from image arguments", 8, 8);
    WindowPtr window{api.lime_window_create(&config)};
    ASSERT_NE(window, nullptr);
    const Bytes png = nativetest::readFile(nativetest::fixture("rgba_4x3.png"));
    // A null window, a zero width and a negative height each give no texture.
    EXPECT_EQ(api.lime_texture_create_from_image(nullptr, png.data(), png.size(), 4, 3), nullptr);
    EXPECT_EQ(api.lime_texture_create_from_image(window.get(), png.data(), png.size(), 0, 3), nullptr);
    EXPECT_EQ(api.lime_texture_create_from_image(window.get(), png.data(), png.size(), 4, -1), nullptr);
    // No data with a valid size still gives a texture rather than null.
    TexturePtr none{api.lime_texture_create_from_image(window.get(), nullptr, 0, 4, 3)};
    EXPECT_NE(none, nullptr) << "no data: a transparent texture, as the image's pixels would be";
}

// Bool() runs false then true; the names become the Software and OpenGL suffixes of the test
// names.
INSTANTIATE_TEST_SUITE_P(Renderers, TextureFromImage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OpenGL" : "Software";
                         });

} // namespace

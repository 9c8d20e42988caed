// Drawing through the stage: order, transforms and alpha as the native module receives them,
// texture caching per image, pixel data lifetime.
#include "lime/graphics/Image.hpp"
#include "lime/graphics/Renderer.hpp"
#include "openfl/display/Bitmap.hpp"
#include "openfl/display/SimpleButton.hpp"
#include "openfl/display/Sprite.hpp"
#include "openfl/display/Stage.hpp"
#include "support/FakeNative.hpp"
#include "support/MediaWindow.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace openfl::display;
using testsupport::FakeNative;

namespace {

// A 64 × 48 window made through the native module, with a stage of the same size and a black clear
// colour; frame() draws once and returns what the fake recorded for the first window.
class Rendering : public ::testing::Test {
protected:
    void SetUp() override {
        lime_window_config c{};
        c.width = 64;
        c.height = 48;
        // The window is made through the native module, and frame() reads its draws from the
        // fake's window 0.
        window = lime::system::native().lime_window_create(&c);
        media = std::make_unique<testsupport::MediaWindow>(window);
        stage = std::make_shared<Stage>(&media->window, 64, 48, 0x000000, false);
    }
    // The bitmap is transparent and filled with one colour.
    std::shared_ptr<Bitmap> bitmap(int w, int h, uint32_t colour) {
        return std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, h, true, colour));
    }
    // presented holds the draws of the latest frame: tests read index 0 again after repeated
    // frames.
    const std::vector<testsupport::FakeDraw>& frame() {
        stage->drawFrame();
        return fake.window(0).presented;
    }
    // Reads one pixel back from the rendered window; a failed read fails the test and returns 0.
    uint32_t pixel(int x, int y) {
        uint32_t out = 0;
        EXPECT_EQ(lime::system::native().lime_render_read_pixels(window, x, y, 1, 1, &out), 1);
        return out;
    }

    // Declared first, so it is destroyed after the stage and window that use it.
    FakeNative fake;
    lime_window* window = nullptr;
    std::unique_ptr<testsupport::MediaWindow> media;
    StagePtr stage;
};

TEST_F(Rendering, ChildrenDrawFirstAddedFirstWithNestedTransformAndAlpha) {
    auto outer = std::make_shared<Sprite>();
    outer->setX(10);
    outer->setY(20);
    outer->setRotation(90);
    outer->setAlpha(0.5);
    auto under = bitmap(4, 4, 0xFFFF0000), over = bitmap(4, 4, 0xFF00FF00);
    over->setX(3);
    over->setAlpha(0.5);
    outer->addChild(under);
    outer->addChild(over);
    stage->rootClip()->addChild(outer);

    // Both bitmaps are drawn, in the order they were added: under first, then over, each with its
    // own texture.
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NE(draws[0].texture, draws[1].texture);
    EXPECT_DOUBLE_EQ(draws[0].alpha, 0.5);
    // Alpha multiplies down the tree: the outer 0.5 × over's 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(draws[1].alpha, 0.25);
    // Rotated 90° clockwise: x runs down the screen, y runs left.
    const auto& m = draws[1].matrix;
    // The matrix is [a, b, c, d, tx, ty]; for 90° it is a = 0, b = 1, c = −1, d = 0, and over's
    // local (3, 0) turns to (0, 3), which plus the outer (10, 20) gives (10, 23).
    EXPECT_NEAR(m[0], 0, 1e-12);
    EXPECT_NEAR(m[1], 1, 1e-12);
    EXPECT_NEAR(m[2], -1, 1e-12);
    EXPECT_NEAR(m[3], 0, 1e-12);
    EXPECT_NEAR(m[4], 10, 1e-12);
    EXPECT_NEAR(m[5], 23, 1e-12);
    // The first draw is under's texture, holding its red.
    EXPECT_EQ(fake.texture(draws[0].texture)->pixels[0], 0xFFFF0000u);
}

// alpha is the value set, drawn is whether a draw is expected, and sent is the alpha the renderer
// should receive.
struct AlphaCase {
    double alpha;
    bool drawn;
    double sent;
};
class AlphaRule : public Rendering, public ::testing::WithParamInterface<AlphaCase> {};

// 2.5 reaches the renderer as 1, while 0 and −0.5 produce no draw; the getter still returns the
// value as it was set.
TEST_P(AlphaRule, AboveOneCountsAsOneAndZeroOrBelowDrawsNothing) {
    auto b = bitmap(2, 2, 0xFFFFFFFF);
    b->setAlpha(GetParam().alpha);
    stage->rootClip()->addChild(b);
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), GetParam().drawn ? 1u : 0u);
    if (GetParam().drawn) {
        EXPECT_DOUBLE_EQ(draws[0].alpha, GetParam().sent);
    }
    EXPECT_DOUBLE_EQ(b->alpha(), GetParam().alpha); // kept as written
}

INSTANTIATE_TEST_SUITE_P(Cases, AlphaRule,
                         ::testing::Values(AlphaCase{1.0, true, 1.0}, AlphaCase{2.5, true, 1.0},
                                           AlphaCase{0.9, true, 0.9}, AlphaCase{0.0, false, 0},
                                           AlphaCase{-0.5, false, 0}));

// An invisible parent hides its visible child, and a Bitmap with no data adds no draw.
TEST_F(Rendering, InvisibleSubtreesAndEmptyBitmapsDrawNothing) {
    auto hidden = std::make_shared<Sprite>();
    hidden->addChild(bitmap(2, 2, 0xFFFFFFFF));
    hidden->setVisible(false);
    stage->rootClip()->addChild(hidden);
    stage->rootClip()->addChild(std::make_shared<Bitmap>());
    EXPECT_TRUE(frame().empty());
}

TEST_F(Rendering, ButtonsDrawTheirCurrentPictureButNeverTheHitPicture) {
    auto pic = [this](uint32_t c) {
        auto s = std::make_shared<Sprite>();
        s->addChild(bitmap(4, 2, c));
        return s;
    };
    // Of the four pictures, only the first argument's colour is drawn; the fourth, opaque black
    // one never is.
    auto button =
        std::make_shared<SimpleButton>(pic(0x33555555), pic(0x33EEEEEE), pic(0x33CCCCCC), pic(0xFF000000));
    stage->rootClip()->addChild(button);
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(fake.texture(draws[0].texture)->pixels[0], 0x33555555u);
}

TEST_F(Rendering, TexturesAreCachedPerImageAndReuploadedOnChange) {
    auto b = bitmap(2, 2, 0xFF000000);
    // pixels is row-major, so index 3 of this 2 × 2 texture is pixel (1, 1).
    b->bitmapData()->setPixel32(0, 0, 0xFF808080); // not of one colour, so it has a texture of its size
    stage->rootClip()->addChild(b);
    const int id = frame().at(0).texture;
    frame();
    // The second frame reuses the same texture without uploading again.
    EXPECT_EQ(fake.window(0).presented.at(0).texture, id);
    EXPECT_EQ(fake.texture(id)->uploads, 1);
    // A write makes the next frame upload into the same texture instead of making a new one.
    b->bitmapData()->setPixel32(1, 1, 0xFFFFFFFF);
    frame();
    EXPECT_EQ(fake.window(0).presented.at(0).texture, id);
    EXPECT_EQ(fake.texture(id)->uploads, 2);
    EXPECT_EQ(fake.texture(id)->pixels[3], 0xFFFFFFFFu);
}

// An upload that fails keeps the texture as it was and is tried again at each frame until it
// succeeds; the pixels stay with the image meanwhile.
TEST_F(Rendering, AFailedUploadIsTriedAgainAndDrawnOnceItSucceeds) {
    auto b = bitmap(2, 2, 0xFF000000);
    b->bitmapData()->setPixel32(0, 0, 0xFF808080);
    stage->rootClip()->addChild(b);
    const int id = frame().at(0).texture;
    b->bitmapData()->setPixel32(1, 1, 0xFFFFFFFF);
    // Failed attempts leave the uploads count unchanged: after two failing frames and one success
    // it is 2, which is the first upload plus the success.
    fake.failTextureUpload = true;
    frame();
    frame();
    // Pixel (1, 1) is still black, so the failed upload left the texture's old contents in place.
    EXPECT_EQ(pixel(1, 1), 0xFF000000u) << "the old texture, as it was";
    fake.failTextureUpload = false;
    frame();
    EXPECT_EQ(fake.window(0).presented.at(0).texture, id);
    EXPECT_EQ(fake.texture(id)->uploads, 2);
    EXPECT_EQ(pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(0, 0), 0xFF808080u);
    frame();
    EXPECT_EQ(fake.texture(id)->uploads, 2) << "uploaded once it succeeded, not again";
}

// Upright, a picture of one colour is one texel of it stretched over the picture; turned, or once
// written to, it has a texture of its own size.
TEST_F(Rendering, APictureOfOneColourDrawnUprightIsOneStretchedTexel) {
    // 4 × 3 at x = 5 with scaleX 2: the one texel is stretched by a = 4 × 2 = 8 and d = 3, so the
    // picture covers screen x 5..12 and y 0..2, and (13, 2) and (12, 3) lie just outside it.
    auto b = bitmap(4, 3, 0xFF336699);
    b->setX(5);
    b->setScaleX(2);
    stage->rootClip()->addChild(b);
    const testsupport::FakeDraw upright = frame().at(0);
    EXPECT_EQ(fake.texture(upright.texture)->width, 1);
    EXPECT_EQ(fake.texture(upright.texture)->pixels.at(0), 0xFF336699u);
    EXPECT_EQ(upright.matrix, (std::array<double, 6>{8, 0, 0, 3, 5, 0}));
    EXPECT_EQ(pixel(5, 0), 0xFF336699u);
    EXPECT_EQ(pixel(12, 2), 0xFF336699u);
    EXPECT_EQ(pixel(13, 2), 0xFF000000u);
    EXPECT_EQ(pixel(12, 3), 0xFF000000u);

    b->setRotation(90);
    // Turned, it gets a texture of its full size, 4 wide.
    EXPECT_EQ(fake.texture(frame().at(0).texture)->width, 4);
    b->setRotation(0);
    // Upright again, it is given back the same one-texel texture.
    EXPECT_EQ(frame().at(0).texture, upright.texture) << "the texel is kept while the picture lives";

    // Once written, even upright it has a full texture; local x 3 falls at screen x 5 + 2 × 3 =
    // 11.
    b->bitmapData()->setPixel32(3, 2, 0xFFFFFFFF);
    const testsupport::FakeDraw written = frame().at(0);
    EXPECT_EQ(fake.texture(written.texture)->width, 4);
    EXPECT_EQ(pixel(5 + 2 * 3, 2), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(5, 0), 0xFF336699u);
}

TEST_F(Rendering, DisposeDropsThePixelDataAndItsTexture) {
    auto b = bitmap(2, 2, 0xFF000000);
    stage->rootClip()->addChild(b);
    frame();
    EXPECT_EQ(fake.liveTextures(), 1);
    // Disposing empties the picture: no image and width 0, and reads return 0.
    b->bitmapData()->dispose();
    EXPECT_EQ(b->bitmapData()->image(), nullptr);
    EXPECT_EQ(b->bitmapData()->width(), 0);
    EXPECT_EQ(b->bitmapData()->getPixel32(0, 0), 0u);
    // The next frame draws nothing and frees the texture, and the Bitmap's width becomes 0.
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(fake.liveTextures(), 0);
    EXPECT_EQ(b->width(), 0);
}

TEST_F(Rendering, ASharedDecodedPictureOutlivesADisposedBitmapData) {
    const std::string bytes = FakeNative::fakeImage(3, 3, 0xFF102030);
    auto decoded =
        lime::graphics::Image::fromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    auto first = std::make_shared<BitmapData>(decoded);
    // BitmapData copies the shared decoded picture on its first write, so the decoded image keeps
    // its colour.
    first->setPixel32(0, 0, 0xFFFFFFFF); // writes go to a copy, never into the shared picture
    EXPECT_EQ(decoded->getPixel32(0, 0), 0xFF102030u);
    // Disposing the BitmapData leaves the shared image's pixels in place for other users.
    first->dispose();
    EXPECT_TRUE(decoded->hasPixels());
    EXPECT_EQ(BitmapData(decoded).getPixel32(0, 0), 0xFF102030u);
}

TEST_F(Rendering, ClosingTheWindowDestroysItsTextures) {
    auto b = bitmap(2, 2, 0xFF000000);
    stage->rootClip()->addChild(b);
    frame();
    EXPECT_EQ(fake.liveTextures(), 1);
    // Closing frees the textures at once, without waiting for another frame.
    media->window.close();
    EXPECT_EQ(fake.liveTextures(), 0);
    // A closed window draws nothing and creates no new textures.
    stage->drawFrame(); // a closed window draws nothing
    EXPECT_EQ(fake.liveTextures(), 0);
}

TEST_F(Rendering, LetterboxedStageIsScaledAndShiftedOnScreen) {
    // A 32 × 16 stage in 64 × 48: scale = min(64 / 32, 48 / 16) = 2, so the stage is drawn 64 × 32
    // and shifted down by (48 − 32) / 2 = 8, with no sideways shift.
    auto fixed = std::make_shared<Stage>(&media->window, 64, 48, 0x000000, false, 32, 16);
    fixed->resize(64, 48, 1.0); // scale 2, shifted down by 8
    auto b = bitmap(2, 2, 0xFFFF0000);
    b->setX(1);
    fixed->rootClip()->addChild(b);
    fixed->drawFrame();
    // Stage x 1..2 lands on screen x 2..5, and stage y 0..1 on screen y 8..11, so these four
    // pixels sit just inside and just outside the red square.
    EXPECT_EQ(pixel(1, 8), 0xFF000000u);
    EXPECT_EQ(pixel(2, 8), 0xFFFF0000u);
    EXPECT_EQ(pixel(5, 11), 0xFFFF0000u);
    EXPECT_EQ(pixel(6, 11), 0xFF000000u);
}

TEST_F(Rendering, TranslucentSquareOverWhiteBlendsWithStraightAlpha) {
    stage->rootClip()->addChild(bitmap(64, 48, 0xFFFFFFFF));
    auto sq = std::make_shared<Sprite>();
    sq->addChild(bitmap(10, 10, 0x99000000)); // 60 % black
    sq->setAlpha(0.5);                        // 30 % in all
    sq->setX(20);
    stage->rootClip()->addChild(sq);
    frame();
    // 0x99 = 153 ≈ 0.6 alpha, times 0.5 gives 0.3; over white, each channel is 255 × (1 − 0.3) ≈
    // 179.
    const uint32_t p = pixel(25, 5);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 179, 1) << std::hex << p;
    // x = 5 lies outside the square, which spans x 20..29, so the pixel stays white.
    EXPECT_EQ(pixel(5, 5), 0xFFFFFFFFu);
}

TEST(Renderer, DrawsNothingForImagesWithoutPixels) {
    FakeNative fake;
    lime_window_config c{};
    c.width = c.height = 4;
    lime_window* w = lime::system::native().lime_window_create(&c);
    lime::graphics::Renderer renderer(w);
    const auto identity = openfl::geom::Matrix{}.elements();
    renderer.begin(0);
    // An image with no pixels, and one drawn at alpha 0, give no draw and create no texture.
    renderer.drawImage(lime::graphics::Image(), identity, 1.0, false);
    renderer.drawImage(lime::graphics::Image(2, 2, 0xFFFFFFFF), identity, 0.0, false);
    renderer.present();
    EXPECT_TRUE(fake.window(0).presented.empty());
    EXPECT_EQ(fake.texturesCreated(), 0);
}

// Undecodable bytes still return an image, but one with no pixels and width 0.
TEST(Image, UndecodableBytesGiveAnImageWithoutPixels) {
    FakeNative fake;
    const std::string junk = "not a picture";
    auto img =
        lime::graphics::Image::fromBytes(reinterpret_cast<const unsigned char*>(junk.data()), junk.size());
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->hasPixels());
    EXPECT_EQ(img->width(), 0);
    const std::string good = FakeNative::fakeImage(2, 1, 0x11223344);
    auto ok =
        lime::graphics::Image::fromBytes(reinterpret_cast<const unsigned char*>(good.data()), good.size());
    EXPECT_EQ(ok->width(), 2);
    EXPECT_EQ(ok->getPixel32(1, 0), 0x11223344u);
}

// Pictures of one colour and decoded files keep no pixels of their own until written: they are
// made when read, and made again after a release, the same; written pixels are never let go.
TEST(Image, PixelsHeldAsAColourOrAFileAreMadeAgainAfterARelease) {
    FakeNative fake;
    const std::string bytes = FakeNative::fakeImage(3, 2, 0xFF405060);
    const auto decoded =
        lime::graphics::Image::fromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    const std::shared_ptr<lime::graphics::Image> images[] = {
        decoded, std::make_shared<lime::graphics::Image>(3, 2, 0xFF405060)};
    // The same rules hold for a decoded file and for a picture of one colour: pixels read after a
    // release come back the same.
    for (const auto& image : images) {
        ASSERT_TRUE(image->hasPixels());
        EXPECT_EQ(image->pixels(), std::vector<uint32_t>(6, 0xFF405060));
        image->releasePixels();
        EXPECT_EQ(image->getPixel32(2, 1), 0xFF405060u);
        EXPECT_EQ(image->pixels(), std::vector<uint32_t>(6, 0xFF405060));
        const uint64_t before = image->version();
        // Every write raises the version, which the renderer compares to decide whether to upload
        // again.
        image->setPixel32(1, 1, 0xFF000001);
        EXPECT_GT(image->version(), before);
        image->releasePixels();
        EXPECT_EQ(image->getPixel32(1, 1), 0xFF000001u) << "a written pixel survives a release";
        EXPECT_EQ(image->getPixel32(0, 0), 0xFF405060u);
        // After a fill over the whole picture, a release gives back the fill colour everywhere;
        // after a partial fill, both the filled and the unfilled pixels survive.
        image->fillRect(0, 0, 3, 2, 0xFF0000FF);
        image->releasePixels();
        EXPECT_EQ(image->pixels(), std::vector<uint32_t>(6, 0xFF0000FF));
        image->fillRect(0, 0, 1, 1, 0xFFFF0000);
        image->releasePixels();
        EXPECT_EQ(image->getPixel32(0, 0), 0xFFFF0000u);
        EXPECT_EQ(image->getPixel32(1, 0), 0xFF0000FFu);
    }
}

TEST(Image, ADecodedFileIsDecodedAgainOnlyWhenItsPixelsAreReadAfterARelease) {
    FakeNative fake;
    const std::string bytes = FakeNative::fakeImage(2, 2, 0xFF112233);
    const auto image =
        lime::graphics::Image::fromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // Loading only checks and measures the file; decoding waits for a read.
    EXPECT_EQ(fake.imagesChecked, 1); // checked and measured, not decoded
    EXPECT_EQ(fake.imagesDecoded, 0);
    const lime::graphics::Image copy(*image);
    // The copy decodes on its own first read, and the original's first pixels() call decodes once
    // more; the second call decodes nothing, so the count is 2.
    EXPECT_EQ(copy.getPixel32(1, 1), 0xFF112233u);
    EXPECT_EQ(image->pixels().size(), 4u);
    EXPECT_EQ(image->pixels().size(), 4u);
    EXPECT_EQ(fake.imagesDecoded, 2); // once for the copy, once for the original
    image->releasePixels();
    // A read after the release decodes again (now 3), but the file is not checked a second time.
    EXPECT_EQ(image->getPixel32(0, 0), 0xFF112233u);
    EXPECT_EQ(fake.imagesDecoded, 3);
    EXPECT_EQ(fake.imagesChecked, 1);
}

// A picture held as its file becomes a texture straight from the file, without pixels of its
// own; a later write to a bitmap of it makes the pixels from the file and uploads them whole.
TEST_F(Rendering, APictureDrawnFromItsFileMakesPixelsOnlyOnceWrittenTo) {
    const std::string bytes = FakeNative::fakeImage(4, 4, 0xFF3366AA);
    auto decoded =
        lime::graphics::Image::fromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    auto b = std::make_shared<Bitmap>(std::make_shared<BitmapData>(decoded));
    decoded.reset(); // written in place, not copied first
    stage->rootClip()->addChild(b);
    // The first frame makes the texture straight from the file, with no decode.
    const int id = frame().at(0).texture;
    EXPECT_EQ(pixel(3, 3), 0xFF3366AAu);
    EXPECT_EQ(fake.imagesDecoded, 0);
    EXPECT_EQ(fake.texturesFromImages, 1);
    // The write decodes the file once, changes one pixel, and uploads the whole picture into the
    // same texture (uploads 2), so the untouched pixels keep the file's colour.
    b->bitmapData()->setPixel32(0, 0, 0xFFFFFFFF);
    frame();
    EXPECT_EQ(fake.imagesDecoded, 1);
    EXPECT_EQ(fake.texturesFromImages, 1);
    EXPECT_EQ(fake.window(0).presented.at(0).texture, id);
    EXPECT_EQ(fake.texture(id)->uploads, 2);
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(3, 3), 0xFF3366AAu);
    EXPECT_EQ(pixel(1, 0), 0xFF3366AAu);
}

// Pixels already made from the file are uploaded as they are, not decoded a second time; a file
// assigned over the image gives it a texture made from that file.
TEST_F(Rendering, APictureWhosePixelsAreMadeUploadsThem) {
    const auto image = [](uint32_t argb) {
        const std::string bytes = FakeNative::fakeImage(4, 4, argb);
        return lime::graphics::Image::fromBytes(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                bytes.size());
    };
    auto decoded = image(0xFF3366AA);
    // This read has already made the pixels (one decode), so the frame uploads them rather than
    // making a texture from the file.
    EXPECT_EQ(decoded->getPixel32(2, 2), 0xFF3366AAu);
    stage->rootClip()->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(decoded)));
    frame();
    EXPECT_EQ(fake.imagesDecoded, 1);
    EXPECT_EQ(fake.texturesFromImages, 0);
    EXPECT_EQ(pixel(3, 3), 0xFF3366AAu);
    *decoded = *image(0xFF00FF00);
    frame();
    EXPECT_EQ(fake.imagesDecoded, 1);
    EXPECT_EQ(fake.texturesFromImages, 1);
    EXPECT_EQ(pixel(3, 3), 0xFF00FF00u);
}

TEST(BitmapDataPixels, OpaquePicturesKeepFullAlphaAndSetPixelKeepsAlpha) {
    // An opaque picture forces alpha to 0xFF, both at creation and in setPixel32.
    BitmapData opaque(2, 2, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
    opaque.setPixel32(1, 0, 0x10ABCDEF);
    EXPECT_EQ(opaque.getPixel32(1, 0), 0xFFABCDEFu);
    BitmapData clear(2, 2, true, 0x80000000);
    // setPixel changes only the colour and keeps the pixel's alpha of 0x80.
    clear.setPixel(0, 1, 0xFFFFFF);
    EXPECT_EQ(clear.getPixel32(0, 1), 0x80FFFFFFu);
    EXPECT_EQ(clear.getPixel(0, 1), 0xFFFFFFu);
    // The fill is clipped to the 2 × 2 picture, so it covers only column 1; a read at (7, 7) is
    // out of range and returns 0.
    clear.fillRect({1, 0, 5, 5}, 0xFF00FF00);
    EXPECT_EQ(clear.getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ(clear.getPixel32(0, 0), 0x80000000u);
    EXPECT_EQ(clear.getPixel32(7, 7), 0u);
}

} // namespace

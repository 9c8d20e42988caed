// lime.graphics.Image: a decoded picture, width × height pixels of 0xAARRGGBB with straight
// alpha, rows top to bottom. Shared by the bitmaps that show it and by the asset cache; the
// textures made from it are keyed by the image and re-uploaded when version() changes, which
// every pixel write bumps. An image may hold no pixel data (a picture that did not decode):
// then width and height are 0.
// Threads: main thread only, and nothing in it is locked. The loading thread only reads a picture
// file's bytes; the image is made from them in the load's completion, on the main thread, as the
// native decoder must be called there. Even a read may make the pixels (see below).
// Until its first write, a picture of one colour is held as that colour and a decoded file as
// the file's bytes: the pixels are made when they are read, and can be let go again once a
// texture holds them (releasePixels), because they can be made again the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lime::graphics {

class Image {
public:
    // An image without pixel data.
    Image() = default;
    // width × height pixels of one colour; a size of 0 or less gives an image without pixel data.
    Image(int width, int height, uint32_t fill);
    // Takes the pixels; their count must be width × height.
    Image(int width, int height, std::vector<uint32_t> pixels);
    // A copy has the same pixels and its own identity (its own textures).
    Image(const Image& other);
    Image& operator=(const Image& other);

    // Decodes JPEG or PNG bytes through the native module. Never null: bytes that do not decode
    // give an image without pixel data.
    static std::shared_ptr<Image> fromBytes(const unsigned char* data, size_t size);
    // The same, keeping the given bytes themselves.
    static std::shared_ptr<Image> fromBytes(std::string bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    bool hasPixels() const { return width_ > 0; }
    // Makes the pixels first when they are held as a colour or a file. Valid until the next
    // releasePixels or write.
    const std::vector<uint32_t>& pixels() const;
    uint64_t version() const { return version_; }
    // Lets go of pixels that can be made again as they are; the next read makes them.
    void releasePixels() const;
    // The colour of every pixel while the image is held as one colour; nothing otherwise.
    std::optional<uint32_t> colour() const;
    // The file's bytes while the image is held as them and its pixels are not made; null
    // otherwise. A texture can then be made from the file without the pixels.
    std::shared_ptr<const std::string> encoded() const;

    // Reads outside the picture give 0; writes outside it do nothing.
    uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, uint32_t argb);
    // Fills the part of the rectangle that lies inside the picture.
    void fillRect(int x, int y, int width, int height, uint32_t argb);
    // Row y (0 <= y < height) for writing, width pixels; the image's version moves on. Valid
    // until the next releasePixels or write through another member.
    uint32_t* row(int y);

    // Lives exactly as long as this image: caches keep a weak_ptr to tell a live image from a
    // new one that happens to reuse the address.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    void makePixels() const;
    // Before a write: the pixels become the image's own, and the colour or file is forgotten.
    void ownPixels();

    int width_ = 0, height_ = 0;
    mutable std::vector<uint32_t> pixels_;       // empty while held as a colour or a file
    std::optional<uint32_t> fill_;               // every pixel is this colour
    std::shared_ptr<const std::string> encoded_; // the pixels decode from these bytes
    uint64_t version_ = 1;
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

using ImagePtr = std::shared_ptr<Image>;

} // namespace lime::graphics

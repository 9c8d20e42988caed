// Picture decoding as the native module runs it on every picture asset: whatever the bytes, the
// JPEG and PNG decoders read only inside the data, end, and leave nothing behind; the check at
// loading accepts exactly what the decode then decodes; and the band decoder that makes textures
// from files decodes the same, into the same rows, handed on in order.
// fuzz-link: jpeg png16
#include "native/Image.cpp"
#include "native/JpegScan.cpp"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

// The size the data's header claims (PNG's IHDR, a JPEG's first frame header), or false.
bool claimedSize(const unsigned char* data, size_t size, uint32_t& width, uint32_t& height) {
    if (native::isPng(data, size) && size >= 24) {
        width = bigEndian(data + 16, 4), height = bigEndian(data + 20, 4);
        return true;
    }
    if (!native::isJpeg(data, size)) return false;
    for (size_t i = 2; i + 9 <= size && data[i] == 0xFF;) {
        const unsigned char code = data[i + 1];
        if (code == 0xFF) {
            ++i;
            continue;
        }
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            height = bigEndian(data + i + 5, 2), width = bigEndian(data + i + 7, 2);
            return true;
        }
        if (code == 0xDA) return false;
        i += 2 + bigEndian(data + i + 2, 2);
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    int width = 0, height = 0;
    const bool checked = native::entry::lime_image_check(data, size, &width, &height) == 1;
    uint32_t claimedWidth = 0, claimedHeight = 0;
    if (checked) {
        claimedWidth = static_cast<uint32_t>(width), claimedHeight = static_cast<uint32_t>(height);
    } else if (!claimedSize(data, size, claimedWidth, claimedHeight) || claimedWidth == 0 ||
               claimedHeight == 0 || claimedWidth > native::kMaxSide || claimedHeight > native::kMaxSide ||
               uint64_t{claimedWidth} * claimedHeight > native::kMaxPixels) {
        return 0; // refused before any picture would be made
    }
    // Within the decoder's own bounds (256 MiB at most), as the game would allocate it.
    const std::unique_ptr<uint32_t[]> pixels(new uint32_t[size_t{claimedWidth} * claimedHeight]);
    const bool decoded =
        native::entry::lime_image_decode_into(data, size, static_cast<int>(claimedWidth),
                                              static_cast<int>(claimedHeight), pixels.get()) == 1;
    if (decoded != checked) std::abort();

    uint32_t next = 0;
    bool same = true;
    const native::PictureBand band = [&](const uint32_t* rows, uint32_t top, uint32_t count) {
        if (top != next || count == 0 || top + count > claimedHeight) std::abort();
        next = top + count;
        same = same && std::memcmp(rows, pixels.get() + size_t{top} * claimedWidth,
                                   size_t{count} * claimedWidth * 4) == 0;
    };
    const bool banded = native::decodeInBands(data, size, claimedWidth, claimedHeight, band);
    if (banded != decoded || (banded && (next != claimedHeight || !same))) std::abort();
    return 0;
}

/*
 * Walks a JPEG stream from its start-of-image marker, hopping over each segment by its big-endian
 * length and over each scan's coded data, and is true only when the end-of-image marker is reached
 * inside the data.
 */
#include "native/JpegScan.hpp"

namespace native {
namespace {

constexpr unsigned char kMarker = 0xFF, kStartOfImage = 0xD8, kEndOfImage = 0xD9, kStartOfScan = 0xDA;

bool isRestart(unsigned char code) { return code >= 0xD0 && code <= 0xD7; }
bool standsAlone(unsigned char code) { return code == 0x01 || isRestart(code); }

// Index of the marker that ends the entropy-coded data starting at i, or size.
size_t skipScanData(const unsigned char* data, size_t size, size_t i) {
    for (; i + 1 < size; ++i)
        if (data[i] == kMarker && data[i + 1] != 0 && !isRestart(data[i + 1])) return i;
    return size;
}

} // namespace

bool jpegStreamComplete(const unsigned char* data, size_t size) {
    if (size < 4 || data[0] != kMarker || data[1] != kStartOfImage) return false;
    size_t i = 2;
    while (i + 1 < size) {
        if (data[i] != kMarker) return false;
        const unsigned char code = data[i + 1];
        if (code == kMarker) { // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (code == kEndOfImage) return true;
        if (standsAlone(code)) continue;
        if (i + 2 > size) return false;
        const size_t length = static_cast<size_t>(data[i]) << 8 | data[i + 1];
        // The length counts its own two bytes.
        if (length < 2 || length > size - i) return false;
        i += length;
        if (code == kStartOfScan) i = skipScanData(data, size, i);
    }
    return false;
}

} // namespace native

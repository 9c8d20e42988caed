// The picture decoder's band form, for making a texture straight from a file: the rows are
// decoded into one small reused band and handed on band by band, so that no picture-sized pixels
// are ever made. The same row-wise decoder serves lime_image_decode_into and lime_image_check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace native {

// Rows top..top+count-1 of the picture, 0xAARRGGBB, `count` rows of the picture's width; valid
// only during the call.
using PictureBand = std::function<void(const uint32_t* rows, uint32_t top, uint32_t count)>;

// How many rows a band holds (an interlaced PNG needs its whole picture as one band).
constexpr uint32_t kBandRows = 32;

// Decodes JPEG or PNG data of exactly width × height, handing every band to `band` in order, top
// to bottom. False when the data does not decode or is not that size: some bands may have been
// handed on already.
bool decodeInBands(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                   const PictureBand& band);

} // namespace native

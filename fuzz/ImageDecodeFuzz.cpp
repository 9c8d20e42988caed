// Picture decoding as the native module runs it on every picture asset: whatever the bytes, the
// JPEG and PNG decoders read only inside the data, end, and leave nothing behind.
// fuzz-link: jpeg png16
#include "native/Image.cpp"
#include "native/JpegScan.cpp"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    int width = 0, height = 0;
    uint32_t* pixels = nullptr;
    if (lime_image_decode(data, size, &width, &height, &pixels)) lime_image_free(pixels);
    return 0;
}

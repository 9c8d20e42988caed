// The JPEG stream walk that the native module runs on every picture before decoding it: whatever
// the bytes, it reads only inside the data and ends.
// fuzz-link: quillfen_runtime
#include "native/JpegScan.cpp"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    static_cast<void>(native::jpegStreamComplete(data, size));
    return 0;
}

// A font face opened through FreeType (struct lime_font of the C ABI): metrics in font units,
// line metrics and 8-bit coverage glyphs at pixel sizes. Each pixel size asked for keeps its own
// FT_Size, so alternating between sizes costs no re-scaling. Main thread only.
#pragma once

#include "native/api.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace native {

struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceCloser>;

// Consecutive code points first..last, both included.
struct CodeRange {
    uint32_t first, last;
};

} // namespace native

struct lime_font final {
    // NULL when FreeType cannot read the data as a face with a Unicode character map.
    static std::unique_ptr<lime_font> openFile(const char* path);
    static std::unique_ptr<lime_font> openMemory(const unsigned char* data, size_t size);

    lime_font_metrics metrics() const;
    const char* family() const { return family_.c_str(); }
    // The code points of the face's Unicode map, as ascending ranges.
    std::vector<native::CodeRange> codePoints() const;
    void lineMetrics(int pixelSize, int* ascent, int* descent, int* lineHeight);
    bool renderGlyph(uint32_t codepoint, int pixelSize, lime_glyph* out);

private:
    lime_font(native::FacePtr face, std::vector<unsigned char> data);
    static std::unique_ptr<lime_font> adopt(native::FacePtr face, std::vector<unsigned char> data);
    bool useSize(int pixelSize);
    void copyBitmap(const FT_Bitmap& bitmap);

    std::vector<unsigned char> data_; // the face reads from here when opened from memory
    native::FacePtr face_;
    std::string family_;
    std::map<int, FT_Size> sizes_; // owned by face_, freed with it
    int activeSize_ = 0;
    std::vector<unsigned char> coverage_;
};

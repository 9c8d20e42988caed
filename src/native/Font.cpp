// Fonts through FreeType.
#include "native/Font.hpp"

#include "native/Entries.hpp"
#include "native/Files.hpp"
#include "native/Immortal.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace native {
namespace {

// One FreeType library for the process; never released, see Immortal.
class FontLibrary {
public:
    FontLibrary() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    FT_Library get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

FT_Library fontLibrary() {
    static Immortal<FontLibrary> library;
    return library.get().get();
}

constexpr size_t kMaxSizesPerFace = 16;

// A font file read where FreeType looks rather than mapped: the pages of a mapped file count as
// the process's memory, and come in by the 64 KiB around every place read, which for a large
// font is megabytes. FreeType calls close when the face goes, or when it does not open.
struct FontFile {
    FT_StreamRec stream{};
    std::FILE* file = nullptr;

    static FontFile* of(FT_Stream stream) { return static_cast<FontFile*>(stream->descriptor.pointer); }
    // A count of 0 is a seek: 0 on success.
    static unsigned long read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                              unsigned long count) {
        std::FILE* file = of(stream)->file;
        if (offset > static_cast<unsigned long>(LONG_MAX) ||
            std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
            return count == 0 ? 1 : 0;
        return count == 0 ? 0 : static_cast<unsigned long>(std::fread(buffer, 1, count, file));
    }
    static void close(FT_Stream stream) {
        FontFile* self = of(stream);
        std::fclose(self->file);
        delete self;
    }
};

// The path and its NUL into out, its length; 0 for no path. A path that does not fit is no
// answer: a cut path would name another file.
int copyPath(const std::string& file, char* out, int capacity) {
    if (file.empty() || !out || capacity <= 0 || file.size() + 1 > static_cast<size_t>(capacity)) return 0;
    std::memcpy(out, file.c_str(), file.size() + 1);
    return static_cast<int>(file.size());
}

// Coverage 0..255 of pixel x in a row of a 1-bit bitmap.
unsigned char monoCoverage(const unsigned char* row, unsigned x) {
    return ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
}

} // namespace

} // namespace native

using native::FacePtr;

lime_font::lime_font(FacePtr face, std::vector<unsigned char> data)
    : data_(std::move(data)), face_(std::move(face)), family_(face_->family_name ? face_->family_name : "") {}

std::unique_ptr<lime_font> lime_font::adopt(FacePtr face, std::vector<unsigned char> data) {
    if (!face || face->num_glyphs <= 0) return nullptr;
    // Glyphs are looked up by code point. FreeType picks a Unicode map by itself when there is
    // one; asking again also finds one listed after a symbol map.
    if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0) return nullptr;
    return std::unique_ptr<lime_font>(new lime_font(std::move(face), std::move(data)));
}

std::unique_ptr<lime_font> lime_font::openFile(const char* path) {
    FT_Library library = native::fontLibrary();
    std::FILE* file = library && path ? native::openRegularFile(path) : nullptr;
    if (!file) return nullptr;
    const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (size <= 0) {
        std::fclose(file);
        return nullptr;
    }
    auto* source = new native::FontFile;
    source->file = file;
    source->stream.size = static_cast<unsigned long>(size);
    source->stream.descriptor.pointer = source;
    source->stream.read = &native::FontFile::read;
    source->stream.close = &native::FontFile::close;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &source->stream;
    FT_Face face = nullptr;
    if (FT_Open_Face(library, &args, 0, &face) != 0) return nullptr;
    return adopt(FacePtr(face), {});
}

std::unique_ptr<lime_font> lime_font::openMemory(const unsigned char* data, size_t size) {
    FT_Library library = native::fontLibrary();
    if (!library || !data || size == 0) return nullptr;
    // FreeType reads the face lazily from the buffer, so the font keeps its own copy.
    std::vector<unsigned char> copy(data, data + size);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, copy.data(), static_cast<FT_Long>(copy.size()), 0, &face) != 0)
        return nullptr;
    return adopt(FacePtr(face), std::move(copy));
}

lime_font_metrics lime_font::metrics() const {
    const FT_Face face = face_.get();
    return lime_font_metrics{face->ascender,
                             face->descender,
                             face->height,
                             static_cast<int>(face->num_glyphs),
                             face->underline_position,
                             face->underline_thickness,
                             face->units_per_EM};
}

std::vector<native::CodeRange> lime_font::codePoints() const {
    std::vector<native::CodeRange> ranges;
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face_.get(), &index); index != 0;
         code = FT_Get_Next_Char(face_.get(), code, &index)) {
        const auto point = static_cast<uint32_t>(code);
        if (!ranges.empty() && ranges.back().last + 1 == point)
            ranges.back().last = point;
        else
            ranges.push_back({point, point});
    }
    return ranges;
}

bool lime_font::useSize(int pixelSize) {
    if (pixelSize <= 0) return false;
    if (pixelSize == activeSize_) return true;
    auto found = sizes_.find(pixelSize);
    if (found == sizes_.end()) {
        if (sizes_.size() >= native::kMaxSizesPerFace) {
            auto victim = sizes_.begin()->first == activeSize_ ? std::next(sizes_.begin()) : sizes_.begin();
            FT_Done_Size(victim->second);
            sizes_.erase(victim);
        }
        FT_Size size = nullptr;
        if (FT_New_Size(face_.get(), &size) != 0) return false;
        if (FT_Activate_Size(size) != 0 ||
            FT_Set_Pixel_Sizes(face_.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            FT_Done_Size(size);
            activeSize_ = 0;
            return false;
        }
        found = sizes_.emplace(pixelSize, size).first;
    } else if (FT_Activate_Size(found->second) != 0) {
        return false;
    }
    activeSize_ = pixelSize;
    return true;
}

void lime_font::lineMetrics(int pixelSize, int* ascent, int* descent, int* lineHeight) {
    int a = 0, d = 0, h = 0;
    if (useSize(pixelSize)) {
        const FT_Size_Metrics& m = face_->size->metrics;
        a = static_cast<int>((m.ascender + 63) >> 6);
        d = static_cast<int>((-m.descender + 63) >> 6);
        h = static_cast<int>((m.height + 32) >> 6);
    }
    if (ascent) *ascent = a;
    if (descent) *descent = d;
    if (lineHeight) *lineHeight = h;
}

void lime_font::copyBitmap(const FT_Bitmap& bitmap) {
    const unsigned width = bitmap.width, rows = bitmap.rows;
    const int pitch = bitmap.pitch;
    const size_t stride = static_cast<size_t>(pitch < 0 ? -pitch : pitch);
    coverage_.assign(static_cast<size_t>(width) * rows, 0);
    for (unsigned y = 0; y < rows && bitmap.buffer; ++y) {
        // A negative pitch stores the rows bottom to top.
        const unsigned char* row = bitmap.buffer + stride * (pitch < 0 ? rows - 1 - y : y);
        unsigned char* out = coverage_.data() + static_cast<size_t>(y) * width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
            std::memcpy(out, row, width);
        else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
            for (unsigned x = 0; x < width; ++x) out[x] = native::monoCoverage(row, x);
    }
}

bool lime_font::renderGlyph(uint32_t codepoint, int pixelSize, lime_glyph* out) {
    const FT_UInt index = FT_Get_Char_Index(face_.get(), codepoint);
    if (index == 0 || !useSize(pixelSize)) return false;
    // Light hinting keeps the horizontal shape, so bitmaps agree with the fractional advance.
    FT_Int32 flags = FT_LOAD_TARGET_LIGHT;
    if (FT_IS_SCALABLE(face_.get())) flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face_.get(), index, flags) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0)
        return false;
    copyBitmap(slot->bitmap);
    out->width = static_cast<int>(slot->bitmap.width);
    out->height = static_cast<int>(slot->bitmap.rows);
    out->pitch = out->width;
    out->bearing_x = slot->bitmap_left;
    out->bearing_y = slot->bitmap_top;
    out->advance = FT_IS_SCALABLE(face_.get()) ? slot->linearHoriAdvance / 65536.0 : slot->advance.x / 64.0;
    out->coverage = coverage_.empty() ? nullptr : coverage_.data();
    return true;
}

namespace native::entry {

lime_font* lime_font_open_file(const char* path) { return lime_font::openFile(path).release(); }

lime_font* lime_font_open_memory(const unsigned char* data, size_t size) {
    return lime_font::openMemory(data, size).release();
}

void lime_font_close(lime_font* font) { std::unique_ptr<lime_font> owned(font); }

void lime_font_get_metrics(lime_font* font, lime_font_metrics* out) {
    if (out) *out = font ? font->metrics() : lime_font_metrics{};
}

const char* lime_font_get_family(lime_font* font) { return font ? font->family() : ""; }

void lime_font_get_line_metrics(lime_font* font, int pixel_size, int* ascent, int* descent,
                                int* line_height) {
    if (font) {
        font->lineMetrics(pixel_size, ascent, descent, line_height);
        return;
    }
    for (int* p : {ascent, descent, line_height})
        if (p) *p = 0;
}

int lime_font_render_glyph(lime_font* font, uint32_t codepoint, int pixel_size, lime_glyph* out) {
    return font && out && font->renderGlyph(codepoint, pixel_size, out) ? 1 : 0;
}

int lime_font_find_fallback(const char* family, char* out_path, int capacity) {
    return copyPath(findFontFile(family), out_path, capacity);
}

int lime_font_find_for_char(uint32_t codepoint, char* out_path, int capacity) {
    return copyPath(findFontFileFor(codepoint), out_path, capacity);
}

} // namespace native::entry

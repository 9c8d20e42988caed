// lime.text.Font: a font of the media layer: its family name, the file it was read from, the
// native handle and its metrics in font units (0 until read). The handle is shared by the fonts
// copied from this one (CopyOf) and closed when the last of them goes. Glyph caches per pixel
// size hang off each font and use its handle. Main thread only.
//
// Construction: a given name replaces `name`; when `__fontPath` is set, the file is opened
// through the native module with the path as it is (relative paths from the working folder),
// and when it does not open there and a root folder is preset, as the root followed by the path;
// `__fontPathWithoutDirectory` becomes its file name part, and with a handle the metrics are read
// and an empty `name` takes the file's family name. A file that does not open is no error.
#pragma once

#include "lime/text/GlyphCache.hpp"
#include "runtime/ByNameArgs.hpp"
#include "runtime/ClassRegistry.hpp"
#include "runtime/Object.hpp"
#include "runtime/Text.hpp"

#include <map>
#include <memory>

namespace lime::text {

class Font : public runtime::Object {
public:
    // Fields that a subclass sets before the constructor's rules run (the font asset classes).
    struct Preset {
        runtime::NullableString name;
        runtime::NullableString fontPath;
        // Tried when fontPath does not open as it is: the root followed by fontPath.
        runtime::NullableString root = std::nullopt;
    };

    // Copies every field of `source` (name, paths, metrics) and shares its native handle, so no
    // file is opened or parsed again.
    struct CopyOf {
        const Font& source;
    };

    explicit Font(runtime::NullableString name = std::nullopt);
    Font(Preset preset, runtime::NullableString name);
    explicit Font(CopyOf copy);
    ~Font() override;
    std::string className() const override { return "lime.text.Font"; }
    QUILLFEN_BY_NAME_MEMBERS(Font)
    static const runtime::Members<Font>& members();
    // Created from (name), optional.
    static runtime::ClassInfo classInfo();

    // A font read from the file; nullptr when it does not open.
    static std::shared_ptr<Font> fromFile(const std::string& path);

    const runtime::NullableString& name() const { return name_; }
    void setName(runtime::NullableString name) { name_ = std::move(name); }
    const runtime::NullableString& fontPath() const { return fontPath_; }
    const runtime::NullableString& fontPathWithoutDirectory() const { return fontPathWithoutDirectory_; }
    lime_font* handle() const { return handle_.get(); }

    int ascender() const { return metrics_.ascender; }
    int descender() const { return metrics_.descender; }
    int height() const { return metrics_.height; }
    int numGlyphs() const { return metrics_.num_glyphs; }
    int underlinePosition() const { return metrics_.underline_position; }
    int underlineThickness() const { return metrics_.underline_thickness; }
    int unitsPerEm() const { return metrics_.units_per_em; }

    // The glyphs at a pixel size, made on first use; needs a handle.
    GlyphCache& glyphs(int pixelSize) const;

    // Fills a class's by-name table with the members above (subclasses add their own).
    template <class T> static void describeMembers(runtime::Members<T>& table);

private:
    struct HandleCloser {
        void operator()(lime_font* font) const;
    };
    void openFile(const std::string& path, const runtime::NullableString& root);

    runtime::NullableString name_;
    runtime::NullableString fontPath_;
    runtime::NullableString fontPathWithoutDirectory_;
    std::shared_ptr<lime_font> handle_; // closed by HandleCloser with its last holder
    struct Metrics {
        int ascender = 0, descender = 0, height = 0, num_glyphs = 0, underline_position = 0,
            underline_thickness = 0, units_per_em = 0;
    };
    Metrics metrics_;
    mutable std::map<int, std::unique_ptr<GlyphCache>> glyphCaches_; // destroyed before handle_
};

template <class T> void Font::describeMembers(runtime::Members<T>& table) {
    table.property("name", &Font::name, &Font::setName);
    table.property("__fontPath", &Font::fontPath);
    table.property("__fontPathWithoutDirectory", &Font::fontPathWithoutDirectory);
    table.property("ascender", &Font::ascender);
    table.property("descender", &Font::descender);
    table.property("height", &Font::height);
    table.property("numGlyphs", &Font::numGlyphs);
    table.property("underlinePosition", &Font::underlinePosition);
    table.property("underlineThickness", &Font::underlineThickness);
    table.property("unitsPerEm", &Font::unitsPerEm);
}

} // namespace lime::text

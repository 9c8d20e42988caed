/*
 * Font wraps a native font handle that copies share. The constructors settle the name and path.
 * openFile asks the native module to open the file, falling back to root plus path, then reads the
 * family name and metrics. glyphs builds one cache per pixel size on demand. Without an installed
 * native module, opening is skipped and the font keeps only its names.
 */
#include "lime/text/Font.hpp"

#include "lime/system/NativeApi.hpp"

namespace lime::text {

namespace {
std::string fileNamePart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

void Font::HandleCloser::operator()(lime_font* font) const {
    // Checking nativeInstalled keeps a handle released without a table from calling native(),
    // which would assert.
    if (font && lime::system::nativeInstalled()) lime::system::native().lime_font_close(font);
}

Font::Font(runtime::NullableString name) : Font(Preset{}, std::move(name)) {}

Font::Font(Preset preset, runtime::NullableString name)
    : name_(std::move(preset.name)), fontPath_(std::move(preset.fontPath)) {
    // An explicit name replaces the preset's; a null one keeps it.
    if (name) name_ = std::move(name);
    if (fontPath_) openFile(*fontPath_, preset.root);
}

Font::Font(CopyOf copy)
    : name_(copy.source.name_), fontPath_(copy.source.fontPath_),
      fontPathWithoutDirectory_(copy.source.fontPathWithoutDirectory_), handle_(copy.source.handle_),
      metrics_(copy.source.metrics_) {}

// Clearing in the body drops the caches, which hold the handle's raw pointer, before handle_
// itself is released.
Font::~Font() { glyphCaches_.clear(); }

void Font::openFile(const std::string& path, const runtime::NullableString& root) {
    fontPathWithoutDirectory_ = fileNamePart(path);
    if (!lime::system::nativeInstalled()) return;
    const auto& api = lime::system::native();
    lime_font* opened = api.lime_font_open_file(path.c_str());
    // Root and path are joined by plain concatenation, so root must end with its own separator.
    if (!opened && root && !root->empty()) opened = api.lime_font_open_file((*root + path).c_str());
    if (!opened) return;
    handle_.reset(opened, HandleCloser{});
    if (!name_ || name_->empty()) {
        const char* family = api.lime_font_get_family(handle_.get());
        name_ = family ? std::string(family) : std::string();
    }
    lime_font_metrics m{};
    api.lime_font_get_metrics(handle_.get(), &m);
    metrics_ = {m.ascender,           m.descender,           m.height,      m.num_glyphs,
                m.underline_position, m.underline_thickness, m.units_per_em};
}

std::shared_ptr<Font> Font::fromFile(const std::string& path) {
    auto font = std::make_shared<Font>(Preset{std::nullopt, path}, std::nullopt);
    // A file that fails to open gives nullptr rather than a font without a handle.
    return font->handle() ? font : nullptr;
}

GlyphCache& Font::glyphs(int pixelSize) const {
    auto& slot = glyphCaches_[pixelSize];
    if (!slot) slot = std::make_unique<GlyphCache>(handle_.get(), pixelSize);
    return *slot;
}

const runtime::Members<Font>& Font::members() {
    static const runtime::Members<Font> table = [] {
        runtime::Members<Font> t;
        describeMembers(t);
        return t;
    }();
    return table;
}

runtime::ClassInfo Font::classInfo() {
    runtime::ClassInfo info = runtime::classInfoOf<Font>("lime.text.Font", "");
    info.create = [](const std::vector<runtime::Dynamic>& args) -> runtime::ObjectPtr {
        return std::make_shared<Font>(runtime::toNullable(runtime::argAt(args, 0)));
    };
    info.memberNames = members().names();
    return info;
}

} // namespace lime::text

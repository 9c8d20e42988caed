/*
 * Holds the asset entries read from a manifest and serves each asset type from its own cache. On a
 * cache miss it reads the entry's file or instantiates its registered class on demand. Preloading
 * queues each file read on the shared thread pool and decodes in the completion function. Counts
 * of started and finished loads drive the waiting callbacks: progress after each asset, then a
 * single error for the first failure or a single completion. Queued work keeps the library alive
 * through shared_from_this, so a library must be owned by a shared_ptr before load is called.
 */
#include "lime/utils/AssetLibrary.hpp"

#include "lime/graphics/Image.hpp"
#include "lime/media/AudioBuffer.hpp"
#include "lime/system/ThreadPool.hpp"
#include "lime/text/Font.hpp"
#include "lime/utils/AssetManifest.hpp"
#include "lime/utils/Bytes.hpp"
#include "lime/utils/FileReader.hpp"
#include "lime/utils/Log.hpp"
#include "runtime/ByNameArgs.hpp"
#include "runtime/Text.hpp"

#include <algorithm>
#include <utility>

namespace lime::utils {

using runtime::Dynamic;
using runtime::NullableString;

namespace {
constexpr std::string_view kAssetLibraryClass = "lime.utils.AssetLibrary";

// The loaders' texts for files that read but do not decode.
constexpr std::string_view kImageDecodeFailed = "Cannot decode image: ";
constexpr std::string_view kFontOpenFailed = "Cannot open font: ";
constexpr std::string_view kAudioDecodeFailed = "Cannot decode audio: ";

using runtime::clampToInt32;

// A field's value read as an integer (sizes and preload marks); a text by its leading decimal
// digits, 0 without any.
int32_t integerOf(const Dynamic& value) {
    switch (value.kind()) {
    case Dynamic::Kind::Null: return 0;
    case Dynamic::Kind::Int: return value.asInt();
    case Dynamic::Kind::Float: return clampToInt32(value.asFloat());
    // true counts as 1, so a preload field of true marks the entry just as 1 does.
    case Dynamic::Kind::Bool: return value.asBool() ? 1 : 0;
    default: return runtime::parseDecimalInteger(value.toText()).value_or(0);
    }
}

NullableString textOf(const Dynamic& value) {
    // Null stays null instead of becoming text, so a null id or type can be told apart from an
    // empty one.
    if (value.isNull()) return std::nullopt;
    return value.toText();
}

bool isAudio(AssetType type) { return type == AssetType::Sound || type == AssetType::Music; }

bool sharesFile(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (const std::string& path : a)
        if (std::find(b.begin(), b.end(), path) != b.end()) return true;
    return false;
}

// The image keeps the bytes read (no copy): it decodes them when its pixels are first needed.
std::shared_ptr<graphics::Image> decodeImage(std::string bytes) {
    return graphics::Image::fromBytes(std::move(bytes));
}
} // namespace

std::optional<AssetType> AssetLibrary::Entry::assetType() const {
    // An entry without a type, or with a name that assetTypeFromName does not know, has no asset
    // type. exists() then reports it absent, and preload() skips it.
    return type ? assetTypeFromName(*type) : std::nullopt;
}

AssetLibrary::AssetLibrary() = default;
AssetLibrary::~AssetLibrary() = default;

int32_t AssetLibrary::bytesTotal() const { return clampToInt32(static_cast<double>(bytesTotal_)); }
int32_t AssetLibrary::bytesLoaded() const { return clampToInt32(static_cast<double>(bytesLoaded_)); }

// ---- reading the manifest's entries ----

std::shared_ptr<AssetLibrary> AssetLibrary::fromManifest(const AssetManifest& manifest) {
    std::shared_ptr<AssetLibrary> library;
    // Without a library type the base class is used. Otherwise the named class is looked up in the
    // registry and built with the manifest's arguments. An unknown name, a class that is not an
    // AssetLibrary, or a manifest that does not read all give null.
    if (!manifest.libraryType) {
        library = std::make_shared<AssetLibrary>();
    } else {
        const runtime::ClassInfo* cls = runtime::resolveClassByName(*manifest.libraryType);
        if (!cls) {
            Log::warn(kAssetLibraryClass, "Could not find library type: " + *manifest.libraryType);
            return nullptr;
        }
        library =
            std::dynamic_pointer_cast<AssetLibrary>(runtime::instantiateClass(cls, manifest.libraryArgs));
        if (!library) return nullptr;
    }
    if (!library->readManifest(manifest)) return nullptr;
    return library;
}

bool AssetLibrary::readManifest(const AssetManifest& manifest) {
    const NullableString& root = manifest.rootPath;
    // basePath_ ends in a slash unless it is empty, so filePath can simply prepend it. Root
    // "assets" and path "img/a.png" give "assets/img/a.png"; a null or empty root leaves paths
    // unchanged.
    basePath_ = root && !root->empty() ? *root + "/" : "";
    const runtime::ArrayPtr list = manifest.assets.asArray();
    if (!list) return false;
    std::vector<std::string> order;
    for (const Dynamic& item : list->items) {
        const runtime::ObjectPtr object = item.asObject();
        // One bad item rejects the whole manifest, although the entries read before it are already
        // in entries_.
        if (!object || !object->hasFieldByName("id")) return false;
        const NullableString id = textOf(object->getFieldByName("id"));
        if (!id) return false;
        readEntry(*object, *id);
        order.push_back(*id);
    }
    // The total is summed only after every item is read, so it uses each entry's merged size and
    // preload mark.
    bytesTotal_ = 0;
    for (const std::string& id : order)
        if (const Entry* e = entries_.get(id); e->preload) bytesTotal_ += e->size;
    return true;
}

// A later entry of the same id replaces only the fields it has; a first entry without a size
// counts the default 100 (Entry's initial value).
void AssetLibrary::readEntry(const runtime::Object& item, const std::string& id) {
    Entry* existing = entries_.get(id);
    Entry e = existing ? *existing : Entry{};
    if (item.hasFieldByName("size")) e.size = integerOf(item.getFieldByName("size"));
    if (item.hasFieldByName("path")) e.path = filePath(item.getFieldByName("path"));
    if (item.hasFieldByName("pathGroup")) {
        // A pathGroup that is not an array is ignored, and any group from an earlier entry with
        // the same id is kept.
        if (const runtime::ArrayPtr group = item.getFieldByName("pathGroup").asArray()) {
            std::vector<std::string> paths;
            for (const Dynamic& element : group->items) paths.push_back(filePath(element));
            e.pathGroup = std::move(paths);
        }
    }
    if (item.hasFieldByName("type")) e.type = textOf(item.getFieldByName("type"));
    if (item.hasFieldByName("preload")) e.preload = integerOf(item.getFieldByName("preload")) != 0;
    if (item.hasFieldByName("className")) {
        const NullableString name = textOf(item.getFieldByName("className"));
        // hasClass is set even when the name is null or unregistered. The getters then take the
        // class path and give null or nothing instead of reading the entry's path.
        e.hasClass = true;
        e.assetClass = name ? runtime::resolveClassByName(*name) : nullptr;
    }
    entries_.set(id, std::move(e));
}

std::string AssetLibrary::filePath(const Dynamic& relative) const { return basePath_ + relative.toText(); }

// ---- lookups ----

bool AssetLibrary::exists(std::string_view id, AssetType requested) const {
    const Entry* e = entries_.get(id);
    if (!e) return false;
    const std::optional<AssetType> type = e->assetType();
    // Whether an entry of one type answers a request for another is left to answersType.
    return type && answersType(*type, requested);
}

runtime::ObjectPtr AssetLibrary::instantiate(const Entry& entry) const {
    return entry.assetClass ? runtime::instantiateClass(entry.assetClass, {}) : nullptr;
}

std::optional<std::string> AssetLibrary::classBytes(const Entry& entry) const {
    // Only a class whose instance is a Bytes object yields data, and that data is copied out of
    // it.
    const auto bytes = std::dynamic_pointer_cast<Bytes>(instantiate(entry));
    if (!bytes) return std::nullopt;
    return bytes->data;
}

NullableString AssetLibrary::getText(std::string_view id) {
    if (const std::string* text = texts_.get(id)) return *text;
    // This falls back to getBytes, so any entry's raw bytes are returned as text when no text is
    // cached.
    return getBytes(id);
}

std::optional<std::string> AssetLibrary::getBytes(std::string_view id) {
    if (const std::string* bytes = bytes_.get(id)) return *bytes;
    if (const std::string* text = texts_.get(id)) {
        // A text that was cached as Text is also stored as bytes on its first binary request, so
        // later calls hit bytes_ directly.
        bytes_.set(id, *text);
        return *text;
    }
    const Entry* e = entries_.get(id);
    if (!e) return std::nullopt;
    if (e->hasClass) return classBytes(*e);
    if (!e->path) return std::nullopt;
    // This read happens synchronously on every call, and its result is not cached.
    return readFile(*e->path);
}

std::shared_ptr<graphics::Image> AssetLibrary::getImage(std::string_view id) {
    if (const auto* image = images_.get(id)) return *image;
    const Entry* e = entries_.get(id);
    if (!e) return nullptr;
    // Pictures are no class instances of the registry: a named class makes none.
    if (e->hasClass) return nullptr;
    auto bytes = e->path ? readFile(*e->path) : std::nullopt;
    // A missing path or an unreadable file gives an empty Image, while an unknown id gives null.
    // Images made here are not stored in images_.
    return bytes ? decodeImage(std::move(*bytes)) : std::make_shared<graphics::Image>();
}

std::shared_ptr<text::Font> AssetLibrary::getFont(std::string_view id) {
    if (const auto* font = fonts_.get(id)) return *font;
    const Entry* e = entries_.get(id);
    if (!e) return nullptr;
    // Fonts made on demand are not stored in fonts_, so each call makes a new object.
    if (e->hasClass) return std::dynamic_pointer_cast<text::Font>(instantiate(*e));
    if (!e->path) return nullptr;
    return text::Font::fromFile(*e->path);
}

std::shared_ptr<media::AudioBuffer> AssetLibrary::getAudioBuffer(std::string_view id) {
    if (const auto* buffer = audio_.get(id)) return *buffer;
    const Entry* e = entries_.get(id);
    if (!e) return nullptr;
    // As with fonts, a buffer made on demand is not cached.
    if (e->hasClass) {
        const auto bytes = classBytes(*e);
        return bytes ? media::AudioBuffer::fromBytes(*bytes) : nullptr;
    }
    if (!e->path) return nullptr;
    return media::AudioBuffer::fromFile(*e->path);
}

// ---- preloading ----
// numAssets_ starts at 1 for the pass over the marked entries itself, which counts as finished
// once every load has been started; so the library cannot complete while loads are still being
// started, even when some finish at once.

void AssetLibrary::load(LoadCallbacks callbacks) {
    // Once the library is loaded, a caller's completion runs at once and its callbacks are not
    // kept. Otherwise the callbacks join waiting_, and only the first call starts the pass; later
    // callers wait for the same outcome.
    if (loaded_) {
        if (callbacks.complete) callbacks.complete();
        return;
    }
    waiting_.push_back(std::move(callbacks));
    if (started_) return;
    started_ = true;
    numAssets_ = 1;
    assetsLoaded_ = 0;
    // keep holds the library for the whole pass. A callback run synchronously during the pass
    // could otherwise drop the last reference while the loop is still running.
    const auto keep = std::static_pointer_cast<AssetLibrary>(shared_from_this());
    std::vector<std::string> marked;
    for (const auto& [id, e] : entries_)
        if (e.preload) marked.push_back(id);
    for (const std::string& id : marked) preload(id, *entries_.get(id));
    // This closes the pass's own count without adding bytes or reporting progress. If every load
    // has already finished by now, completion happens here.
    assetLoaded(nullptr);
}

bool AssetLibrary::cached(const std::string& id, AssetType type) const {
    switch (type) {
    case AssetType::Text: return texts_.exists(id);
    case AssetType::Binary: return bytes_.exists(id);
    case AssetType::Image: return images_.exists(id);
    case AssetType::Font: return fonts_.exists(id);
    case AssetType::Music:
    case AssetType::Sound: return audio_.exists(id);
    case AssetType::Template: return false;
    }
    return false;
}

void AssetLibrary::preload(const std::string& id, const Entry& entry) {
    Log::verbose(kAssetLibraryClass, "Preloading asset: " + id + " [" + entry.type.value_or("null") + "]");
    const std::optional<AssetType> type = entry.assetType();
    // Entries without a known type, or with a type that isPreloadable rejects, are skipped before
    // they are counted, so they neither delay nor fail the pass.
    if (!type || !isPreloadable(*type)) return;
    ++numAssets_;
    // An asset already in its cache counts as loaded at once, and its size is added to
    // bytesLoaded_.
    if (cached(id, *type)) return assetLoaded(&id);
    if (entry.hasClass) return preloadFromClass(id, entry, *type);
    if (isAudio(*type) && entry.pathGroup) return preloadPathGroup(id, entry);
    // A marked entry with neither a class nor a path fails the whole load, with no reason text.
    if (!entry.path) return assetFailed(id, "");
    preloadFile(id, *entry.path, *type);
}

// A class that is not registered, or gives the wrong kind of object, leaves nothing in the
// cache; every fetch of the entry then gives null.
void AssetLibrary::preloadFromClass(const std::string& id, const Entry& entry, AssetType type) {
    switch (type) {
    case AssetType::Text:
        if (auto bytes = classBytes(entry)) texts_.set(id, std::move(*bytes));
        break;
    case AssetType::Binary:
        if (auto bytes = classBytes(entry)) bytes_.set(id, std::move(*bytes));
        break;
    // An image from a class is never cached, yet it still counts as loaded below.
    case AssetType::Image: break;
    case AssetType::Font:
        if (auto font = std::dynamic_pointer_cast<text::Font>(instantiate(entry))) fonts_.set(id, font);
        break;
    case AssetType::Music:
    case AssetType::Sound:
        if (auto bytes = classBytes(entry))
            if (auto buffer = media::AudioBuffer::fromBytes(*bytes)) storeAudio(id, buffer);
        break;
    case AssetType::Template: break;
    }
    // This always counts as success, even when the class gave nothing to store.
    assetLoaded(&id);
}

// Every file of the group is read in turn; the first that decodes is the audio data. A file the
// work did not reach (it failed before) stays unread.
void AssetLibrary::preloadPathGroup(const std::string& id, const Entry& entry) {
    // The paths are copied into both functions. The work function captures no library pointer and
    // only fills files; the completion function does the decoding and the library updates through
    // keep.
    const std::vector<std::string> paths = *entry.pathGroup;
    auto files = std::make_shared<std::vector<std::optional<std::string>>>(paths.size());
    const auto keep = std::static_pointer_cast<AssetLibrary>(shared_from_this());
    system::ThreadPool::shared().queue(
        [files, paths] {
            for (size_t i = 0; i < paths.size(); ++i) (*files)[i] = readFile(paths[i]);
        },
        [keep, id, files, paths] {
            for (size_t i = 0; i < paths.size(); ++i) {
                if (!(*files)[i]) continue;
                if (auto buffer = media::AudioBuffer::fromBytes(*(*files)[i])) {
                    keep->storeAudio(id, buffer);
                    return keep->assetLoaded(&id);
                }
            }
            // When no file decodes, the failure names only the first path of the group. An empty
            // group gives no reason text.
            keep->assetFailed(id, paths.empty() ? "" : cannotLoadFileText(paths.front()));
        });
}

void AssetLibrary::preloadFile(const std::string& id, const std::string& path, AssetType type) {
    // bytes is shared between the read and the completion function, which moves the contents out
    // once they are read.
    auto bytes = std::make_shared<std::optional<std::string>>();
    const auto keep = std::static_pointer_cast<AssetLibrary>(shared_from_this());
    system::ThreadPool::shared().queue([bytes, path] { *bytes = readFile(path); },
                                       [keep, bytes, id, path, type] {
                                           if (!*bytes)
                                               return keep->assetFailed(id, cannotLoadFileText(path));
                                           keep->decodeLoaded(id, type, path, std::move(**bytes));
                                       });
}

void AssetLibrary::decodeLoaded(const std::string& id, AssetType type, const std::string& path,
                                std::string bytes) {
    switch (type) {
    case AssetType::Text: texts_.set(id, std::move(bytes)); break;
    case AssetType::Binary: bytes_.set(id, std::move(bytes)); break;
    case AssetType::Image: {
        auto image = decodeImage(std::move(bytes));
        // An image without pixels fails the whole load. The bytes are kept only in the image, so
        // nothing is cached for the id.
        if (!image->hasPixels()) return assetFailed(id, std::string(kImageDecodeFailed) + path);
        images_.set(id, image);
        break;
    }
    case AssetType::Font: {
        // The native loader opens fonts from their files; the read above has checked the file.
        auto font = text::Font::fromFile(path);
        if (!font) return assetFailed(id, std::string(kFontOpenFailed) + path);
        fonts_.set(id, font);
        break;
    }
    case AssetType::Music:
    case AssetType::Sound: {
        auto buffer = media::AudioBuffer::fromBytes(bytes);
        if (!buffer) return assetFailed(id, std::string(kAudioDecodeFailed) + path);
        storeAudio(id, buffer);
        break;
    }
    // A template counts as loaded with nothing stored.
    case AssetType::Template: break;
    }
    assetLoaded(&id);
}

// Audio data also serves every other id whose path group shares a file with this one.
void AssetLibrary::storeAudio(const std::string& id, std::shared_ptr<media::AudioBuffer> buffer) {
    // The entry's own id is stored first. An id without a path group never shares its buffer with
    // other ids.
    audio_.set(id, buffer);
    const Entry* own = entries_.get(id);
    if (!own || !own->pathGroup) return;
    for (const auto& [other, e] : entries_)
        if (other != id && e.pathGroup && sharesFile(*own->pathGroup, *e.pathGroup))
            audio_.set(other, buffer);
}

void AssetLibrary::assetLoaded(const std::string* id) {
    // assetsLoaded_ also counts the pass itself, which is why the log subtracts 1 from both
    // counters. With three marked assets that all finish after the pass, the last one logs (3/3)
    // while both counters stand at 4.
    ++assetsLoaded_;
    if (id) {
        const Entry* e = entries_.get(*id);
        bytesLoaded_ += e ? e->size : 0;
        Log::verbose(kAssetLibraryClass,
                     "Loaded asset: " + *id + " [" + (e ? e->type.value_or("null") : "null") + "] (" +
                         std::to_string(assetsLoaded_ - 1) + "/" + std::to_string(numAssets_ - 1) + ")");
        reportProgress();
    }
    // After a failure finish is never called, even when every count arrives.
    if (assetsLoaded_ == numAssets_ && !failed_) finish();
}

void AssetLibrary::assetFailed(const std::string& id, const std::string& reason) {
    // Only the first failure is reported. Every waiting callback gets its error and is dropped, so
    // later progress or completion never reaches it.
    if (failed_) return;
    failed_ = true;
    std::string message = "Error loading asset \"" + id + "\"";
    if (!reason.empty()) message += ": " + reason;
    // The callbacks are taken out before they are called, so a callback that calls load again
    // changes waiting_ without disturbing this loop.
    const std::vector<LoadCallbacks> callbacks = std::exchange(waiting_, {});
    for (const LoadCallbacks& c : callbacks)
        if (c.error) c.error(message);
}

void AssetLibrary::reportProgress() {
    // The list is copied rather than taken, because the same callbacks must still receive later
    // progress and the final outcome.
    const std::vector<LoadCallbacks> callbacks = waiting_;
    for (const LoadCallbacks& c : callbacks)
        if (c.progress) c.progress(bytesLoaded(), bytesTotal());
}

void AssetLibrary::finish() {
    loaded_ = true;
    // The list is emptied before the calls, so each waiting completion runs exactly once.
    const std::vector<LoadCallbacks> callbacks = std::exchange(waiting_, {});
    for (const LoadCallbacks& c : callbacks)
        if (c.complete) c.complete();
}

} // namespace lime::utils

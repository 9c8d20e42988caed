// lime.utils.AssetLibrary: one open asset library: per asset id its path, path group, size, type,
// preload mark and class, plus the caches that preloading fills (texts, bytes, pictures, fonts,
// audio data). Lookups fetch synchronously from a cache, the entry's class or its file; load()
// preloads the marked entries, reading files through lime.system.ThreadPool. Main thread only.
// A library is always owned by a shared_ptr (its loads hold it until they finish).
//
// Sections of AssetLibrary.cpp: reading the manifest's entries; lookups; preloading.
#pragma once

#include "lime/utils/AssetType.hpp"
#include "runtime/ClassRegistry.hpp"
#include "runtime/Object.hpp"
#include "runtime/StringKeyMap.hpp"
#include "runtime/Text.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lime::graphics {
class Image;
}
namespace lime::text {
class Font;
}
namespace lime::media {
class AudioBuffer;
}

namespace lime::utils {

class AssetManifest;

class AssetLibrary : public runtime::Object {
public:
    struct Entry {
        runtime::NullableString path;                      // base path + "path"; none: no file
        std::optional<std::vector<std::string>> pathGroup; // each base path + element
        int32_t size = 100;                                // 100 until an entry of the id gives one
        runtime::NullableString type;                      // as the manifest gives it
        bool preload = false;
        bool hasClass = false;                          // "className" given
        const runtime::ClassInfo* assetClass = nullptr; // null when the name is not registered

        std::optional<AssetType> assetType() const;
    };

    // Reports of one load. progress: (bytes loaded, bytes total) of the marked entries.
    struct LoadCallbacks {
        std::function<void(int32_t, int32_t)> progress;
        std::function<void()> complete;
        std::function<void(const std::string&)> error;
    };

    AssetLibrary();
    ~AssetLibrary() override;
    std::string className() const override { return "lime.utils.AssetLibrary"; }

    // The library that a manifest describes: plain, or an instance of its "libraryType" made with
    // its "libraryArgs". nullptr when it cannot be made: an unknown library type (after the
    // warning "Could not find library type: "), a class that is no asset library, or entries
    // that are malformed (no asset list array, an element that is no object, an entry without id).
    static std::shared_ptr<AssetLibrary> fromManifest(const AssetManifest& manifest);

    const Entry* entry(std::string_view id) const { return entries_.get(id); }
    // The entry exists and answers the requested type.
    bool exists(std::string_view id, AssetType requested) const;

    // Fetches by requested type; the caller has checked exists(). Null results as described for
    // each kind: no bytes, a picture without pixel data, no font, no audio data.
    runtime::NullableString getText(std::string_view id);
    std::optional<std::string> getBytes(std::string_view id);
    std::shared_ptr<graphics::Image> getImage(std::string_view id);
    std::shared_ptr<text::Font> getFont(std::string_view id);
    std::shared_ptr<media::AudioBuffer> getAudioBuffer(std::string_view id);

    // Preloads the marked entries once; a loaded library completes at once. Every caller's
    // callbacks hear the progress and the end (the first failure, or the completion).
    void load(LoadCallbacks callbacks);
    bool loaded() const { return loaded_; }

    const std::string& basePath() const { return basePath_; }
    int32_t bytesTotal() const;
    int32_t bytesLoaded() const;

protected:
    // Fills the entries; false when they are malformed.
    bool readManifest(const AssetManifest& manifest);

private:
    void readEntry(const runtime::Object& item, const std::string& id);
    std::string filePath(const runtime::Dynamic& relative) const;
    runtime::ObjectPtr instantiate(const Entry& entry) const;
    std::optional<std::string> classBytes(const Entry& entry) const;

    bool cached(const std::string& id, AssetType type) const;
    void preload(const std::string& id, const Entry& entry);
    void preloadFromClass(const std::string& id, const Entry& entry, AssetType type);
    void preloadPathGroup(const std::string& id, const Entry& entry);
    void preloadFile(const std::string& id, const std::string& path, AssetType type);
    void decodeLoaded(const std::string& id, AssetType type, const std::string& path, std::string bytes);
    void storeAudio(const std::string& id, std::shared_ptr<media::AudioBuffer> buffer);
    void assetLoaded(const std::string* id);
    void assetFailed(const std::string& id, const std::string& reason);
    void reportProgress();
    void finish();

    std::string basePath_;
    runtime::StringKeyMap<Entry> entries_;
    runtime::StringKeyMap<std::string> texts_;
    runtime::StringKeyMap<std::string> bytes_;
    runtime::StringKeyMap<std::shared_ptr<graphics::Image>> images_;
    runtime::StringKeyMap<std::shared_ptr<text::Font>> fonts_;
    runtime::StringKeyMap<std::shared_ptr<media::AudioBuffer>> audio_;

    int64_t bytesTotal_ = 0;
    int64_t bytesLoaded_ = 0;
    int numAssets_ = 0;    // to preload, the loading itself included
    int assetsLoaded_ = 0; // finished, the loading itself included
    bool started_ = false;
    bool loaded_ = false;
    bool failed_ = false;
    std::vector<LoadCallbacks> waiting_;
};

} // namespace lime::utils

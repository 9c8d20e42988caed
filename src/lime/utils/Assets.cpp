/*
 * Keeps the registry of open asset libraries in the layer's shared state and resolves asset ids
 * against it. Opening a library follows this path: name to manifest path, file read on a
 * ThreadPool worker, then manifest parse and library construction on the main thread, registration
 * and preload. Each failure goes to the caller's error callback. Lookups split the id at its first
 * colon and check the entry through find, which throws via Log::error, before fetching from the
 * library.
 */
#include "lime/utils/Assets.hpp"

#include "lime/LayerState.hpp"
#include "lime/app/Application.hpp"
#include "lime/system/ThreadPool.hpp"
#include "lime/utils/AssetManifest.hpp"
#include "lime/utils/FileReader.hpp"
#include "lime/utils/Log.hpp"

namespace lime::utils {

namespace {
constexpr std::string_view kAssetsClass = "lime.utils.Assets";

runtime::StringKeyMap<std::shared_ptr<AssetLibrary>>& libraries() { return LayerState::instance().libraries; }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool startupPreloaderRunning() {
    const app::Application* app = app::Application::current();
    // True while the application's start-up preloader exists and has not completed; find then adds
    // that the library may still be loading.
    return app && app->preloader && !app->preloader->complete();
}

struct ManifestSource {
    std::string path;
    runtime::NullableString rootPath;
};

ManifestSource manifestSource(const std::string& name) {
    // A registered path is read under the default root. Any other name is taken as the path
    // itself, with no root, and a ".bundle" folder reads its "library.json": "ui.bundle" becomes
    // "ui.bundle/library.json".
    if (const std::string* path = Assets::libraryPaths.get(name)) return {*path, Assets::defaultRootPath};
    std::string path = name;
    if (path.size() >= 7 && path.compare(path.size() - 7, 7, ".bundle") == 0) path += "/library.json";
    return {path, std::nullopt};
}

// Runs on the main thread once the manifest's bytes are in.
void openLibrary(const std::string& name, const ManifestSource& source,
                 const std::optional<std::string>& bytes, const AssetLibrary::LoadCallbacks& callbacks) {
    // Each failure returns right after calling error, so library->load and its completion are not
    // reached for this load.
    if (!bytes) return callbacks.error("There is no asset library with an ID of " + quoted(name));
    const auto manifest = AssetManifest::parse(*bytes, source.rootPath);
    if (!manifest) return callbacks.error("Cannot parse asset manifest for library " + quoted(name));
    const auto library = AssetLibrary::fromManifest(*manifest);
    if (!library) return callbacks.error("Cannot open library " + quoted(name));
    // Registered before loading, so lookups and a second loadLibrary of the same name find it
    // while its preload runs.
    Assets::registerLibrary(name, library);
    library->load(callbacks);
}
} // namespace

std::shared_ptr<AssetLibrary> Assets::getLibrary(std::string_view name) {
    const auto* library = libraries().get(name.empty() ? "default" : name);
    return library ? *library : nullptr;
}

void Assets::registerLibrary(std::string_view name, std::shared_ptr<AssetLibrary> library) {
    if (library) {
        libraries().set(name, std::move(library));
    } else {
        libraries().remove(name);
    }
}

void Assets::unloadLibraries() { libraries().clear(); }

void Assets::loadLibrary(std::string_view requested, AssetLibrary::LoadCallbacks callbacks) {
    const std::string name = requested.empty() ? "default" : std::string(requested);
    // An open library is not read again; if it is already loaded, its load completes at once.
    if (const auto library = getLibrary(name)) return library->load(std::move(callbacks));
    ManifestSource source = manifestSource(name);
    // A query part is no part of the file name.
    if (const size_t query = source.path.find('?'); query != std::string::npos) source.path.resize(query);
    // The bytes live in a shared holder because the read runs on a worker and the open runs on the
    // main thread; the first task fills it and the second reads it.
    auto bytes = std::make_shared<std::optional<std::string>>();
    const std::string path = source.path;
    system::ThreadPool::shared().queue(
        [bytes, path] { *bytes = readFile(path); },
        [name, source, bytes, callbacks] { openLibrary(name, source, *bytes, callbacks); });
}

std::pair<std::shared_ptr<AssetLibrary>, std::string> Assets::find(std::string_view id, AssetType type) {
    const size_t colon = id.find(':');
    const std::string_view libraryName = colon == std::string_view::npos ? "default" : id.substr(0, colon);
    const std::string assetName(colon == std::string_view::npos ? id : id.substr(colon + 1));
    const auto library = getLibrary(libraryName);
    // Log::error does not return, so library is non-null past this block.
    if (!library) {
        std::string message = "There is no asset library named " + quoted(libraryName);
        if (startupPreloaderRunning()) message += ", or it is not yet preloaded";
        Log::error(kAssetsClass, message);
    }
    // The message quotes the whole id, e.g. "ui:button", not only the asset name.
    if (!library->exists(assetName, type))
        Log::error(kAssetsClass,
                   "There is no " + std::string(assetTypeName(type)) + " asset with an ID of " + quoted(id));
    return {library, assetName};
}

bool Assets::exists(std::string_view id, AssetType type) {
    const size_t colon = id.find(':');
    const auto library = getLibrary(colon == std::string_view::npos ? "default" : id.substr(0, colon));
    return library && library->exists(colon == std::string_view::npos ? id : id.substr(colon + 1), type);
}

runtime::NullableString Assets::getText(std::string_view id) {
    auto [library, name] = find(id, AssetType::Text);
    return library->getText(name);
}

std::optional<std::string> Assets::getBytes(std::string_view id) {
    auto [library, name] = find(id, AssetType::Binary);
    return library->getBytes(name);
}

std::shared_ptr<graphics::Image> Assets::getImage(std::string_view id) {
    auto [library, name] = find(id, AssetType::Image);
    return library->getImage(name);
}

std::shared_ptr<text::Font> Assets::getFont(std::string_view id) {
    auto [library, name] = find(id, AssetType::Font);
    return library->getFont(name);
}

std::shared_ptr<media::AudioBuffer> Assets::getAudioBuffer(std::string_view id) {
    // SOUND is requested, and MUSIC entries answer it too through answersType.
    auto [library, name] = find(id, AssetType::Sound);
    return library->getAudioBuffer(name);
}

} // namespace lime::utils

/*
 * Loads the libraries a game needs before it starts and reports their combined progress. Libraries
 * are added as made objects or by name, and load() starts them all at once. Each load's callbacks
 * carry its index into the item list, and progress sums the items' byte counts. The last
 * completion finishes: freed heap goes back to the system, complete_ is set and onComplete fires.
 * A load error is thrown again as a Preloader error.
 */
#include "lime/utils/Preloader.hpp"

#include "lime/utils/AssetLibrary.hpp"
#include "lime/utils/Assets.hpp"
#include "lime/utils/Log.hpp"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lime::utils {

namespace {
constexpr std::string_view kPreloaderClass = "lime.utils.Preloader";

// What loading read and decoded and then let go lies in freed heap pages, the reading thread's
// heap among them, that nothing takes again: they go back to the system before the game starts.
void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace

// One start-up library: made already (library set) or opened by name.
struct Preloader::State {
    struct Item {
        std::shared_ptr<AssetLibrary> library;
        std::string name;
        int64_t loaded = 0, total = 0;
        bool done = false;
    };
    std::vector<Item> items;
    bool started = false;
    int librariesLoaded = 0;
    // Loads may report after the preloader is gone; their callbacks then do nothing.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

Preloader::Preloader() : state_(std::make_unique<State>()) {}
Preloader::~Preloader() = default;

void Preloader::addLibrary(std::shared_ptr<AssetLibrary> library) {
    // Null is ignored, and a library already added is added once, compared by pointer.
    if (!library) return;
    for (const State::Item& item : state_->items)
        if (item.library == library) return;
    state_->items.push_back(State::Item{std::move(library), {}});
}

void Preloader::addLibraryName(const std::string& name) {
    // Only items added by name are compared, so a made library never counts as a duplicate of a
    // name.
    for (const State::Item& item : state_->items)
        if (!item.library && item.name == name) return;
    state_->items.push_back(State::Item{nullptr, name});
}

void Preloader::load() {
    if (state_->started) return;
    state_->started = true;
    if (state_->items.empty()) return finish();
    for (size_t i = 0; i < state_->items.size(); ++i) {
        State::Item& item = state_->items[i];
        if (item.library) {
            Log::verbose(kPreloaderClass, "Preloading asset library");
            item.library->load(callbacksFor(i));
        } else {
            Log::verbose(kPreloaderClass, "Preloading asset library: " + item.name);
            Assets::loadLibrary(item.name, callbacksFor(i));
        }
    }
}

AssetLibrary::LoadCallbacks Preloader::callbacksFor(size_t index) {
    AssetLibrary::LoadCallbacks callbacks;
    // The callbacks hold only a weak reference to alive, so after the preloader and its State are
    // destroyed they find it expired and touch nothing.
    const std::weak_ptr<int> alive = state_->alive;
    callbacks.progress = [this, index, alive](int32_t loaded, int32_t total) {
        if (alive.expired()) return;
        State::Item& item = state_->items[index];
        item.loaded = loaded;
        item.total = total;
        reportProgress();
    };
    callbacks.complete = [this, index, alive] {
        if (!alive.expired()) libraryLoaded(index);
    };
    // An error is not counted as a completion: it is thrown, tagged lime.utils.Preloader, from
    // wherever the load reports it.
    callbacks.error = [](const std::string& message) { Log::error(kPreloaderClass, message); };
    return callbacks;
}

void Preloader::libraryLoaded(size_t index) {
    State::Item& item = state_->items[index];
    // A second completion of the same item is ignored, so librariesLoaded counts each library
    // once.
    if (item.done) return;
    item.done = true;
    const auto library = item.library ? item.library : Assets::getLibrary(item.name);
    // The final total comes from the library itself, and loaded is set equal to it, so a finished
    // item counts as fully loaded even if it sent no progress.
    if (library) item.total = library->bytesTotal();
    item.loaded = item.total;
    ++state_->librariesLoaded;
    const std::string counts =
        std::to_string(state_->librariesLoaded) + "/" + std::to_string(state_->items.size());
    if (item.library) {
        Log::verbose(kPreloaderClass, "Loaded asset library [" + counts + "]");
    } else {
        Log::verbose(kPreloaderClass, "Loaded asset library: " + item.name + " [" + counts + "]");
    }
    reportProgress();
    if (static_cast<size_t>(state_->librariesLoaded) == state_->items.size()) finish();
}

void Preloader::reportProgress() {
    int64_t loaded = 0, total = 0;
    for (const State::Item& item : state_->items) {
        loaded += item.loaded;
        total += item.total;
    }
    // Sums are kept in 64 bits and clamped, so totals past 2^31 - 1 report INT32_MAX rather than
    // wrapping.
    const auto clamp = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    onProgress.dispatch(clamp(loaded), clamp(total));
}

void Preloader::finish() {
    // Listeners of an empty preloader still get one progress report, 0 of 0.
    if (state_->items.empty()) onProgress.dispatch(0, 0);
    complete_ = true;
    Log::verbose(kPreloaderClass, "Preload complete");
    releaseFreedMemory();
    onComplete.dispatch();
}

} // namespace lime::utils

// lime.utils.Preloader: loads the start-up asset libraries (opened ones, and others by name
// through lime.utils.Assets), reports progress as (bytes loaded, bytes total) and signals
// completion once every library is open and loaded. All reports come on the main thread.
#pragma once

#include "lime/app/Event.hpp"
#include "lime/utils/AssetLibrary.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lime::utils {

class Preloader {
public:
    Preloader();
    ~Preloader();

    // A library that is open already; loading it only preloads its marked entries.
    void addLibrary(std::shared_ptr<AssetLibrary> library);
    // A library to open by name; a name already in the list is not added again.
    void addLibraryName(const std::string& name);
    // Starts loading; reports arrive from later application updates (or at once when nothing
    // needs to wait).
    void load();

    bool complete() const { return complete_; }

    app::Event<int32_t, int32_t> onProgress;
    app::Event<> onComplete;

private:
    struct State;
    AssetLibrary::LoadCallbacks callbacksFor(size_t index);
    void libraryLoaded(size_t index);
    void reportProgress();
    void finish();

    std::unique_ptr<State> state_;
    bool complete_ = false;
};

} // namespace lime::utils

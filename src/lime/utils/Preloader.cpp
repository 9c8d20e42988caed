#include "lime/utils/Preloader.hpp"

namespace lime::utils {

struct Preloader::State {
    std::vector<std::shared_ptr<AssetLibrary>> libraries;
    std::vector<std::string> libraryNames;
};

Preloader::Preloader() : state_(std::make_unique<State>()) {}
Preloader::~Preloader() = default;

void Preloader::addLibrary(std::shared_ptr<AssetLibrary> library) { state_->libraries.push_back(std::move(library)); }

void Preloader::addLibraryName(const std::string& name) {
    for (const std::string& known : state_->libraryNames)
        if (known == name) return;
    state_->libraryNames.push_back(name);
}

void Preloader::load() {
    if (complete_) return;
    complete_ = true;
    onProgress.dispatch(0, 0);
    onComplete.dispatch();
}

} // namespace lime::utils

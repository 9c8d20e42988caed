/*
 * Keeps one function-local LayerState for the process. reset puts it and the asset and thread-pool
 * statics back to fresh values; leftovers names what reset leaves behind.
 */
#include "lime/LayerState.hpp"

#include "lime/app/Application.hpp"
#include "lime/system/ThreadPool.hpp"
#include "lime/utils/Assets.hpp"

namespace lime {

LayerState& LayerState::instance() {
    static LayerState state;
    return state;
}

void LayerState::reset() {
    LayerState& s = instance();
    s.libraries.clear();
    s.logLevel = utils::Log::kDefaultLevel;
    utils::Assets::defaultRootPath.reset();
    utils::Assets::libraryPaths.clear();
    system::ThreadPool::shared().reset();
}

std::vector<std::string> LayerState::leftovers() {
    std::vector<std::string> out;
    // Only the application's own destructor clears the current application, so reset cannot.
    if (app::Application::current()) out.emplace_back("a current application");
    return out;
}

} // namespace lime

// lime::LayerState: the media layer's process-wide state, owned in one place: the open asset
// libraries and the log level; its reset also empties the shared thread pool's queue and checks
// that no application is current (that one belongs to the application itself). Main thread only.
#pragma once

#include "lime/utils/Log.hpp"
#include "runtime/StringKeyMap.hpp"

#include <memory>
#include <string>
#include <vector>

namespace lime {

namespace utils {
class AssetLibrary;
}

class LayerState {
public:
    static LayerState& instance();

    // Back to what a new process has: no library open or named, no asset root, the default log
    // level, no job queued on the thread pool.
    static void reset();
    // What a reset cannot take back, in words ("a current application"); empty when fresh.
    static std::vector<std::string> leftovers();

    // Library name to open library.
    runtime::StringKeyMap<std::shared_ptr<utils::AssetLibrary>> libraries;
    // Fixed by the program's start from its arguments.
    int logLevel = utils::Log::kDefaultLevel;
};

} // namespace lime

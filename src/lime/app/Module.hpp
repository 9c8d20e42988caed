// lime.app.Module: a part of the application that hears its exit. A listener of onExit may
// cancel the exit (onExit.cancel()); System::exit then returns instead of ending the process.
#pragma once

#include "lime/app/Event.hpp"

namespace lime::app {

class Module {
public:
    Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    virtual ~Module() = default;

    // The exit code.
    Event<int> onExit;
};

} // namespace lime::app

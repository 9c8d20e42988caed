// DocumentClass: the Main that start-up hands the stage to. create() puts it in the container
// first, then runs Main's set-up, then dispatches "addedToStage" on it.
#pragma once

#include "app/Main.hpp"
#include "openfl/display/DisplayObjectContainer.hpp"

#include <memory>

class DocumentClass : public Main {
    struct Private {};

public:
    explicit DocumentClass(Private) {}
    std::string className() const override { return "DocumentClass"; }

    // The new object stays in the container when the set-up throws.
    static std::shared_ptr<DocumentClass> create(openfl::display::DisplayObjectContainer& container);

    static runtime::ClassInfo classInfo();
};

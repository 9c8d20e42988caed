/*
 * Creates the start-up document: it enters the container before Main's set-up runs, then receives
 * a non-bubbling, non-cancelable added-to-stage event; its registry entry names Main as base.
 */
#include "app/DocumentClass.hpp"

#include "openfl/events/Event.hpp"

std::shared_ptr<DocumentClass> DocumentClass::create(openfl::display::DisplayObjectContainer& container) {
    auto document = std::make_shared<DocumentClass>(Private{});
    container.addChild(document);
    document->setUp();
    openfl::events::Event added(openfl::events::Event::ADDED_TO_STAGE, false, false);
    document->dispatchEvent(added);
    return document;
}

runtime::ClassInfo DocumentClass::classInfo() {
    runtime::ClassInfo info;
    info.name = "DocumentClass";
    info.baseName = "Main";
    return info;
}

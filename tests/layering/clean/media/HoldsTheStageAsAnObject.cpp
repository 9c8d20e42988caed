// What the window shows: the stage of the display layer, or the openfl::display list; Main
// thread only. Words and comments are fine.
#include "lime/app/Application.hpp"
#include "runtime/Object.hpp"
runtime::Object* stage = nullptr;
lime::app::Application* mainApplication = nullptr;

// Holds a null openfl::display::Stage pointer at file scope in the media folder.
openfl::display::Stage* stage = nullptr;

#include "app/Main.hpp"

void Main::setUp() {}

runtime::ClassInfo Main::classInfo() {
    runtime::ClassInfo info;
    info.name = "Main";
    info.baseName = "openfl.display.Sprite";
    return info;
}

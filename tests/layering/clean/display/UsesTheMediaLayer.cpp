// Says lime_window, lime_texture and native module in words, which are fine.
#include "lime/ui/Window.hpp"
double scale(const lime::ui::Window& window) { return window.scale(); }
bool openedNatively(const Font& f) { return f.native(); }

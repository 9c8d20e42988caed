// Says lime_window and native module in words and names lime_window*, which are fine.
#include "lime/ui/Window.hpp"
double scale(lime_window* window) { return lime::ui::Window::scaleOf(window); }
bool openedNatively(const Font& f) { return f.native(); }

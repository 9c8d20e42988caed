#include "openfl/display/RenderSession.hpp"

namespace openfl::display {

// Binds the session's renderer to the window; every drawing call forwards to it.
RenderSession::RenderSession(lime_window* window) : renderer_(window) {}

} // namespace openfl::display

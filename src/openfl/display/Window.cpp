/*
 * Connects the native window's callbacks to a stage it owns. Frames, mouse input, mouse leave and
 * resizes are each forwarded straight to the stage, and full-screen changes arrive there as an
 * event. On destruction the stage loses its children and then its link back to this window.
 */
#include "openfl/display/Window.hpp"

#include "openfl/events/FullScreenEvent.hpp"

namespace openfl::display {

Window::Window(lime::app::Application& application, const lime::ui::WindowAttributes& attributes,
               std::optional<uint32_t> background, int fixedWidth, int fixedHeight)
    : lime::ui::Window(application, attributes),
      stage_(std::make_shared<Stage>(this, width(), height(), background.value_or(0), !background.has_value(),
                                     fixedWidth, fixedHeight)) {
    // The raw stage pointer refers into stage_, which this window owns, so it stays valid for the
    // window's lifetime.
    stage = stage_.get();
}

Window::~Window() { releaseStage(); }

void Window::onRender() { stage_->onFrame(); }

void Window::onMouse(int type, double x, double y, int button) { stage_->onMouse(type, x, y, button); }

void Window::onMouseLeave() { stage_->onMouseLeave(); }

void Window::onResize(int width, int height) { stage_->resize(width, height, scale()); }

void Window::onFullscreen(bool fullscreen) {
    // The event neither bubbles nor can be cancelled; fullScreen carries the new state and
    // interactive is always true.
    events::FullScreenEvent event(events::FullScreenEvent::FULL_SCREEN, false, false, fullscreen, true);
    stage_->dispatchEvent(event);
}

// Removes children from the last index down, so the indexes of the remaining children never shift,
// then clears the stage's window link.
void Window::releaseStage() {
    while (stage_->numChildren() > 0) stage_->removeChildAt(stage_->numChildren() - 1);
    stage_->setWindow(nullptr);
}

} // namespace openfl::display

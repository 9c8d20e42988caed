// openfl.display.Window: a media-layer window with the stage it shows. Frames, mouse input,
// resizes and full-screen changes of the native window drive the stage. Main thread only.
#pragma once

#include "lime/ui/Window.hpp"
#include "openfl/display/Stage.hpp"

#include <optional>

namespace openfl::display {

class Window : public lime::ui::Window {
public:
    // Opens the native window (closed() when the platform made none). background: the stage
    // colour 0xRRGGBB, or none for a transparent stage. fixedWidth × fixedHeight: the stage's
    // fixed size (Stage), 0 × 0 for a stage of the window's size.
    Window(lime::app::Application& application, const lime::ui::WindowAttributes& attributes,
           std::optional<uint32_t> background, int fixedWidth = 0, int fixedHeight = 0);
    ~Window() override;

    const StagePtr& stageObject() const { return stage_; }

    void onRender() override;
    void onMouse(int type, double x, double y, int button) override;
    void onMouseLeave() override;
    void onResize(int width, int height) override;
    void onFullscreen(bool fullscreen) override;

private:
    // Lets the stage's children go, so that none keeps a link to a stage that is gone.
    void releaseStage();

    StagePtr stage_;
};

} // namespace openfl::display

// openfl.display.Stage: the root of one window's display list, drawn through that window. It
// holds the root clip (openfl::Lib::current()) as its first child from its creation, lays itself
// out for the window (see layout), turns the window's frames into "enterFrame" and one drawing,
// and its mouse input into pointer events along the display path. Made with std::make_shared.
// Main thread only.
#pragma once

#include "lime/ui/Window.hpp"
#include "openfl/display/DisplayObjectContainer.hpp"
#include "openfl/display/MovieClip.hpp"

#include <exception>
#include <memory>

namespace openfl::display {

class Stage : public DisplayObjectContainer {
public:
    // windowWidth × windowHeight in window coordinates; color 0xRRGGBB (the top byte is ignored);
    // transparent: cleared with alpha 0 instead of the colour. window may be null (nothing is
    // drawn then, and the scale factor is 1); it must outlive the stage or be unset first.
    Stage(lime::ui::Window* window, int windowWidth, int windowHeight, uint32_t color, bool transparent,
          int fixedWidth = 0, int fixedHeight = 0);
    ~Stage() override;
    std::string className() const override { return "openfl.display.Stage"; }

    // The most recently made stage that still exists, or null.
    static Stage* current();
    std::shared_ptr<Stage> shared() { return std::static_pointer_cast<Stage>(shared_from_this()); }

    // The window drawn into; may be null.
    lime::ui::Window* window() const { return window_; }
    void setWindow(lime::ui::Window* window) { window_ = window; }

    const MovieClipPtr& rootClip() const { return root_; }

    int stageWidth() const { return stageWidth_; }
    int stageHeight() const { return stageHeight_; }
    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb) { color_ = rgb & 0xFFFFFF; }
    bool transparent() const { return transparent_; }
    void setTransparent(bool on) { transparent_ = on; }
    // The layout: stage point p shows at drawable pixel p × scale + offset.
    double layoutScale() const { return scale_; }
    double layoutOffsetX() const { return offsetX_; }
    double layoutOffsetY() const { return offsetY_; }
    // Whether the stage has a fixed size, scaled into the window.
    bool letterboxed() const { return fixedWidth_ > 0 && fixedHeight_ > 0; }

    // --- driven by the window ---
    // The window's new size (window coordinates) and scale factor.
    void resize(int windowWidth, int windowHeight, double scaleFactor);
    // One frame: "enterFrame" to every object on this stage that listens, then drawFrame.
    void onFrame();
    // Draws the display list once and presents it.
    void drawFrame();
    // type: lime::ui::MOUSE_DOWN, MOUSE_UP or MOUSE_MOVE; the point in window coordinates;
    // button 0 left, 1 middle, 2 right. Presses and releases of other buttons than the left one
    // only move the pointer.
    void onMouse(int type, double windowX, double windowY, int button = 0);
    // The pointer left the window.
    void onMouseLeave();
    // Dispatches "uncaughtError" (bubbling, cancelable, carrying the error's value) on the root
    // clip's LoaderInfo.uncaughtErrorEvents, then throws the error again unless a listener
    // prevented the default action. A null error does nothing.
    void handleError(std::exception_ptr error);

private:
    // W × H: the window's size times its scale factor, truncated. Without a fixed size (0 × 0)
    // the stage is W × H, unscaled. With one, the stage keeps it and is scaled uniformly by
    // min(W / fixed width, H / fixed height), centred (offsets rounded half up), and drawing is
    // clipped to it, so the background colour shows around it. A fixed size with a side of 0 or
    // less counts as none. resize dispatches "resize" when the stage's size changes.
    void layout(int width, int height);
    InteractiveObject* mouseTarget(double stageX, double stageY);
    void updateHover(InteractiveObject* target, double stageX, double stageY);
    void sendMouse(const char* type, InteractiveObject* target, double stageX, double stageY, bool bubbles,
                   InteractiveObject* related = nullptr);
    void updateCursor(InteractiveObject* target);
    uint32_t clearColor() const;

    lime::ui::Window* window_;
    MovieClipPtr root_;
    int fixedWidth_, fixedHeight_;
    int stageWidth_ = 0, stageHeight_ = 0;
    double windowScale_ = 1;
    double scale_ = 1, offsetX_ = 0, offsetY_ = 0;
    uint32_t color_;
    bool transparent_;
    // Pointer state: the object under the pointer and the one pressed, while they live.
    std::weak_ptr<runtime::Object> hover_;
    std::weak_ptr<runtime::Object> pressed_;
    bool buttonDown_ = false;
    bool handCursor_ = false;
};

using StagePtr = std::shared_ptr<Stage>;

} // namespace openfl::display

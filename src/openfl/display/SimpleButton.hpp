// openfl.display.SimpleButton: a button made of four pictures. It shows the up picture at rest,
// the over picture while the pointer is over it (having come in with the button up) and after
// a release on it, the down picture from a press on it, and up again when the pointer leaves.
// Only the hit-test picture decides where the button takes the pointer; it is never drawn.
// The state pictures belong to the button and are on no display list.
#pragma once

#include "openfl/display/InteractiveObject.hpp"

namespace openfl::display {

class SimpleButton : public InteractiveObject {
public:
    enum class State { Up, Over, Down };

    explicit SimpleButton(DisplayObjectPtr upState = nullptr, DisplayObjectPtr overState = nullptr,
                          DisplayObjectPtr downState = nullptr, DisplayObjectPtr hitTestState = nullptr);
    std::string className() const override { return "openfl.display.SimpleButton"; }

    const DisplayObjectPtr& upState() const { return up_; }
    const DisplayObjectPtr& overState() const { return over_; }
    const DisplayObjectPtr& downState() const { return down_; }
    const DisplayObjectPtr& hitTestState() const { return hit_; }
    void setUpState(DisplayObjectPtr s) { up_ = std::move(s); }
    void setOverState(DisplayObjectPtr s) { over_ = std::move(s); }
    void setDownState(DisplayObjectPtr s) { down_ = std::move(s); }
    void setHitTestState(DisplayObjectPtr s) { hit_ = std::move(s); }

    State state() const { return state_; }
    // The picture shown now (may be null).
    const DisplayObjectPtr& currentState() const;

    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool on) { useHandCursor_ = on; }
    bool showsHandCursor() const override { return useHandCursor_; }

    // The shown picture's bounds.
    geom::Rectangle contentBounds() const override;
    void render(lime::graphics::Renderer& renderer, const geom::Matrix& world, double alpha) override;
    // Follows the pointer events the stage sends to the button before its listeners run.
    bool dispatchEvent(events::Event& event) override;
    using DisplayObject::dispatchEvent;

protected:
    DisplayObject* hitTestLocal(double localX, double localY) override;

private:
    void follow(const events::Event& event);

    DisplayObjectPtr up_, over_, down_, hit_;
    State state_ = State::Up;
    bool pressedHere_ = false;
    bool useHandCursor_ = true;
};

using SimpleButtonPtr = std::shared_ptr<SimpleButton>;

} // namespace openfl::display

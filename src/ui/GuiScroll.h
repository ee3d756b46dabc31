#pragma once
// A view that drags a content object inside a window. Buttons inside hand their finger over to it,
// and the focus scrolls the focused button into view. The dragging itself comes with the scroll view;
// until then a scroll holds still.

#include "engine/core/Math.h"
#include "ui/GuiView.h"

namespace game {

class GuiScroll : public GuiView {
public:
    // Starts a drag; grab: the scroll takes the touch itself (a button inside does not let it).
    virtual bool OnTouchBeganInternal(int index, const engine::Vector3& position, bool grab) { return true; }
    // One drag step.
    virtual void OnTouchMove() {}
    // Moves the content so the view comes into the window.
    virtual void ScrollToView(GuiView& view) {}
};

}  // namespace game

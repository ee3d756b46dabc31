#pragma once
// The side-scroller prototype's touch control: it follows each finger and turns a horizontal drag of
// more than SWIPE_THRESHOLD pixels into a step of the mover left or right, then measures the next swipe
// from there. Vertical drags are only logged. The object faces the way the finger is dragging.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class SideScrollMover;

class PlayerController : public engine::Component {
public:
    engine::Ref<SideScrollMover> characterController;
    engine::Vector2 fingerDownPos;
    engine::Vector2 fingerUpPos;
    bool detectSwipeAfterRelease = false;
    float SWIPE_THRESHOLD = 20;
    float moveSpeed = 5;
    float jumpForce = 10;

    void OnCreated() override;
    void OnTick() override;

    void OnSwipeRight();
    void OnSwipeLeft();
    void OnSwipeUp() {}
    void OnSwipeDown() {}
    float VerticalMoveValue() const { return std::abs(fingerDownPos.y - fingerUpPos.y); }
    float HorizontalMoveValue() const { return std::abs(fingerDownPos.x - fingerUpPos.x); }

private:
    void DetectSwipe();
};

}  // namespace game

/*
 * Keeps an anchor point and the latest finger point, and compares them in DetectSwipe as touches
 * move or end. A recognized drag makes the latest point the new anchor, so one long horizontal
 * drag can step the mover several times.
 */
#include "player/PlayerController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "player/SideScrollMover.h"

namespace game {

void PlayerController::OnCreated() {
    // A mover assigned beforehand is kept; the lookup on the same object is only a fallback.
    if (!characterController) characterController = Owner().GetComponent<SideScrollMover>();
}

void PlayerController::OnTick() {
    for (const engine::Touch& touch : engine::Input::Current().Touches()) {
        switch (touch.Phase) {
            case engine::TouchPhase::Began:
                fingerUpPos = fingerDownPos = touch.Position;
                break;
            case engine::TouchPhase::Moved:
                // With this flag set, only the release is measured, so a touch gives one step at
                // most.
                if (detectSwipeAfterRelease) break;
                fingerDownPos = touch.Position;
                DetectSwipe();
                break;
            case engine::TouchPhase::Ended:
                fingerDownPos = touch.Position;
                DetectSwipe();
                break;
            default:
                break;
        }
    }
}

void PlayerController::DetectSwipe() {
    const engine::Vector2 d = fingerDownPos - fingerUpPos;
    // The longer axis wins and must exceed the threshold. At the default 20, a drag of (25, 10)
    // steps right, (20, 0) is too short, and an exact diagonal such as (30, 30) matches neither
    // branch.
    if (std::abs(d.y) > SWIPE_THRESHOLD && std::abs(d.y) > std::abs(d.x)) {
        engine::Log::Info("Vertical Swipe Detected!", &Owner());
        fingerUpPos = fingerDownPos;
    } else if (std::abs(d.x) > SWIPE_THRESHOLD && std::abs(d.y) < std::abs(d.x)) {
        if (d.x > 0) {
            OnSwipeRight();
        } else if (d.x < 0) {
            OnSwipeLeft();
        }
        fingerUpPos = fingerDownPos;
    }
    engine::Vector3 scale = Owner().LocalScale();
    scale.x = fingerDownPos.x - fingerUpPos.x >= 1 ? 1.0f : -1.0f;
    Owner().SetLocalScale(scale);
}

void PlayerController::OnSwipeRight() {
    if (SideScrollMover* mover = characterController.Get()) mover->Move({1, 0});
}

void PlayerController::OnSwipeLeft() {
    if (SideScrollMover* mover = characterController.Get()) mover->Move({-1, 0});
}

}  // namespace game

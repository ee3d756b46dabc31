#pragma once
// Four-direction swipes: one or two fingers, a straight enough path, long enough and quick enough
// in game time (so a swipe in progress does not time out while the game is paused).
//
// Tuning: a swipe is at least MinimumDistance() long (the game's recognizer is made by GameInput
// with GameInput::SwipeMinimumDistanceCm, 0.1 cm, far below the 2 cm default here), its path at most
// MaxPathPerChord (1.1) times the straight line from its first to its last point, and it takes at
// most TimeToSwipe (0.5 s).

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/GestureRecognizer.h"
#include "player/SwipeDirection.h"

namespace game {

class SwipeRecognizer : public engine::GestureRecognizer {
public:
    static constexpr float DefaultMinimumDistanceCm = 2;
    static constexpr float DefaultTimeToSwipe = 0.5f;
    // How much longer than its chord a path may be and still count as straight.
    static constexpr float MaxPathPerChord = 1.1f;

    explicit SwipeRecognizer(float minimumDistanceCm = DefaultMinimumDistanceCm);

    float TimeToSwipe = DefaultTimeToSwipe;  // seconds of game time; 0 or less switches the limit off
    int MinimumNumberOfTouches = 1;
    int MaximumNumberOfTouches = 2;
    bool TriggerWhenCriteriaMet = true;  // recognise before the finger lifts

    float MinimumDistance() const { return minimumDistance; }
    // First and last point of the tracked path; zero when there is none.
    engine::Vector2 StartPoint() const;
    engine::Vector2 EndPoint() const;
    float SwipeVelocity() const { return swipeVelocity; }  // cm per second of game time
    SwipeDirection CompletedSwipeDirection() const { return completedSwipeDirection; }

    engine::Event<SwipeRecognizer&> GestureRecognizedEvent;

    bool TouchesBegan(const std::vector<engine::Touch>& touches) override;
    void TouchesMoved(const std::vector<engine::Touch>& touches) override;
    void TouchesEnded(const std::vector<engine::Touch>& touches) override;
    std::string ToString() const override;

protected:
    void FireRecognizedEvent() override;

private:
    bool CheckForSwipeCompletion();

    float minimumDistance;
    std::vector<engine::Vector2> points;
    double startTime = 0;
    float swipeVelocity = 0;
    SwipeDirection completedSwipeDirection = SwipeDirection::Right;
};

}  // namespace game

#pragma once
// Four-direction swipes: one or two fingers, a straight enough path, long enough and quick enough
// in game time (so a swipe in progress does not time out while the game is paused).

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/GestureRecognizer.h"
#include "player/SwipeDirection.h"

namespace game {

class SwipeRecognizer : public engine::GestureRecognizer {
public:
    explicit SwipeRecognizer(float minimumDistanceCm = 2);

    float TimeToSwipe = 0.5f;  // seconds of game time; 0 or less switches the limit off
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

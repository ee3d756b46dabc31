/*
 * Collects the first touch's positions into a path and judges from its length, straightness and
 * duration whether it was a swipe. TouchesBegan starts the path and the clock and sets the state
 * to Began, without which the move and end handlers do nothing. A move can recognise the swipe
 * early when TriggerWhenCriteriaMet is set; otherwise the lift decides and settles the gesture
 * either way. Speed and direction are written by a check that passes, so a failed attempt leaves
 * the previous swipe's values in place.
 */
#include "player/SwipeRecognizer.h"

#include <cmath>

#include "engine/core/Strings.h"
#include "engine/input/GestureRegistry.h"
#include "engine/loop/Time.h"

namespace game {

using engine::Touch;
using engine::Vector2;

SwipeRecognizer::SwipeRecognizer(float minimumDistanceCm) : minimumDistance(minimumDistanceCm) {}

Vector2 SwipeRecognizer::StartPoint() const {
    return points.empty() ? Vector2{} : points.front();
}
Vector2 SwipeRecognizer::EndPoint() const {
    return points.empty() ? Vector2{} : points.back();
}

bool SwipeRecognizer::TouchesBegan(const std::vector<Touch>& touches) {
    if (State() != engine::GestureState::Possible || touches.empty()) return false;
    for (const Touch& t : touches)
        TrackTouch(t);
    // Fingers that lifted are no longer tracked, so a crowd of touches blocks swipes only while it
    // stays on the screen.
    const int tracked = TrackedTouchCount();
    if (tracked < MinimumNumberOfTouches || tracked > MaximumNumberOfTouches) return false;
    // The handlers leave the old path in place when a gesture ends, so its end points stay
    // readable until this clear.
    points.clear();
    points.push_back(touches.front().Position);
    startTime = engine::Time::GameTimeDouble();
    SetState(engine::GestureState::Began);
    return false;
}

void SwipeRecognizer::TouchesMoved(const std::vector<Touch>& touches) {
    if (State() != engine::GestureState::Began || touches.empty()) return;
    points.push_back(touches.front().Position);
    if (TriggerWhenCriteriaMet && CheckForSwipeCompletion()) SetState(engine::GestureState::Recognized);
}

void SwipeRecognizer::TouchesEnded(const std::vector<Touch>& touches) {
    if (State() != engine::GestureState::Began || touches.empty()) return;
    points.push_back(touches.front().Position);
    SetState(CheckForSwipeCompletion() ? engine::GestureState::Recognized
                                       : engine::GestureState::FailedOrEnded);
}

bool SwipeRecognizer::CheckForSwipeCompletion() {
    const double elapsed = engine::Time::GameTimeDouble() - startTime;
    if (TimeToSwipe > 0 && elapsed > TimeToSwipe) return false;
    if (points.size() <= 1) return false;

    const float chord = Vector2::Distance(StartPoint(), EndPoint());
    const float distance = chord / engine::GestureRegistry::PixelsPerCentimetre();
    if (distance < minimumDistance) return false;

    float path = 0;
    for (size_t i = 1; i < points.size(); ++i)
        path += Vector2::Distance(points[i - 1], points[i]);
    // A chord of 100 pixels allows a path of up to 110, so a curved or doubled-back stroke fails.
    // Both lengths are in pixels, so the ratio needs no conversion.
    if (path > chord * MaxPathPerChord) return false;

    // No time passes within one frame or while paused; the speed is then unknown, not infinite.
    swipeVelocity = elapsed > 0 ? static_cast<float>(distance / elapsed) : 0.0f;

    // Clockwise from the right: right 0 or 360, down 90, left 180, up 270.
    const Vector2 d = (EndPoint() - StartPoint()).Normalized();
    // The factor turns radians into degrees. For d = (0, 1) atan2 gives 90 and the mirrored angle
    // is 270, which is Up; (0, -1) gives -90, then 270, then 90, which is Down.
    float angle = std::atan2(d.y, d.x) * 57.29578f;
    if (angle < 0) angle += 360;
    angle = 360 - angle;

    // Neighbouring ranges share their bounds, so the order of the tests settles the diagonals: 225
    // is Up and 135 is Left. Right takes the rest, below 45 and above 315.
    if (angle >= 225 && angle <= 315) {
        completedSwipeDirection = SwipeDirection::Up;
    } else if (angle >= 135 && angle <= 225) {
        completedSwipeDirection = SwipeDirection::Left;
    } else if (angle >= 45 && angle <= 135) {
        completedSwipeDirection = SwipeDirection::Down;
    } else {
        completedSwipeDirection = SwipeDirection::Right;
    }
    return true;
}

void SwipeRecognizer::FireRecognizedEvent() {
    GestureRecognizedEvent.Invoke(*this);
    GestureRecognizer::FireRecognizedEvent();
}

std::string SwipeRecognizer::ToString() const {
    return GestureRecognizer::ToString() + ", swipe direction: " + game::ToString(completedSwipeDirection) +
           ", swipe velocity: " + engine::Strings::FormatInvariant(swipeVelocity) +
           ", start point: " + engine::ToString(StartPoint()) +
           ", end point: " + engine::ToString(EndPoint());
}

}  // namespace game

#pragma once
// The direction of a recognised swipe. Flag values; a recognised swipe carries exactly one.

namespace game {

enum class SwipeDirection : int { Left = 1, Right = 2, Up = 4, Down = 8 };

inline const char* ToString(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Left:
            return "Left";
        case SwipeDirection::Right:
            return "Right";
        case SwipeDirection::Up:
            return "Up";
        case SwipeDirection::Down:
            return "Down";
    }
    return "Right";
}

}  // namespace game

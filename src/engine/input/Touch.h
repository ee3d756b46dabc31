#pragma once
// One finger on the screen as the frame's input snapshot sees it.

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Small and stable while the finger is down: the lowest number no other touch of the frame uses.
    int FingerId = -1;
    TouchPhase Phase = TouchPhase::Canceled;
    Vector2 Position;       // drawable pixels, y up
    Vector2 DeltaPosition;  // movement during this frame
    int TapCount = 0;       // 1 for a single tap, 2 for a quick second tap near the first, ...
};

const char* ToString(TouchPhase phase);

}  // namespace engine

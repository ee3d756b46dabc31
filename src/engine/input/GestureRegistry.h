#pragma once
// The recognizers the input pump feeds each frame, in the order they were added. Recognizers are
// owned elsewhere; one that is destroyed leaves the registry by itself.

#include <vector>

#include "engine/input/GestureRecognizer.h"
#include "engine/input/Touch.h"

namespace engine {

class GestureRegistry {
public:
    GestureRegistry() = default;
    GestureRegistry(const GestureRegistry&) = delete;
    GestureRegistry& operator=(const GestureRegistry&) = delete;
    ~GestureRegistry();

    // A recognizer held by another registry moves to this one; adding it twice does nothing.
    void Add(GestureRecognizer& recognizer);
    // Safe during dispatch, also from inside a recognizer's own event.
    void Remove(GestureRecognizer& recognizer);
    bool Contains(const GestureRecognizer& recognizer) const;
    int Count() const;

    // One frame's touches, any phase. Each recognizer gets, in this order, its tracked touches that
    // moved, ended and were cancelled, then the touches that began (unless an earlier recognizer
    // claimed them). Stationary touches are not passed on.
    void Dispatch(const std::vector<Touch>& touches);

    // Screen pixels per centimetre from the screen's dots per inch; 160 dots per inch when the screen
    // reports none.
    static float PixelsPerCentimetre();

private:
    void Compact();

    std::vector<GestureRecognizer*> recognizers;  // null: removed during dispatch
    int dispatching = 0;
};

}  // namespace engine

/*
 * Sorts a frame's touches by phase and offers them to the recognizers in the order they were
 * added. Membership is kept twice, as a pointer in the list and as a back pointer in the
 * recognizer, and both must change together. Callbacks may add or remove recognizers, so removal
 * during dispatch only blanks a slot, and the list is compacted once the outermost dispatch ends.
 */
#include "engine/input/GestureRegistry.h"

#include <algorithm>

#include "engine/core/SystemInfo.h"

namespace engine {

GestureRegistry::~GestureRegistry() {
    // Clears the back pointers, so a recognizer that outlives the registry does not call into it
    // from its destructor.
    for (GestureRecognizer* r : recognizers) {
        if (r) r->registry = nullptr;
    }
}

void GestureRegistry::Add(GestureRecognizer& r) {
    if (r.registry == this) return;
    if (r.registry) r.registry->Remove(r);
    recognizers.push_back(&r);
    r.registry = this;
}

void GestureRegistry::Remove(GestureRecognizer& r) {
    if (r.registry != this) return;
    // Blanking keeps the indices of a running Dispatch valid; erasing here would shift later
    // recognizers and make the loop skip one.
    std::replace(recognizers.begin(), recognizers.end(), &r, static_cast<GestureRecognizer*>(nullptr));
    r.registry = nullptr;
    if (dispatching == 0) Compact();
}

bool GestureRegistry::Contains(const GestureRecognizer& r) const {
    return r.registry == this;
}

int GestureRegistry::Count() const {
    return static_cast<int>(std::count_if(recognizers.begin(), recognizers.end(),
                                          [](const GestureRecognizer* r) { return r != nullptr; }));
}

void GestureRegistry::Compact() {
    recognizers.erase(std::remove(recognizers.begin(), recognizers.end(), nullptr), recognizers.end());
}

void GestureRegistry::Dispatch(const std::vector<Touch>& touches) {
    std::vector<Touch> began, moved, ended, cancelled;
    for (const Touch& t : touches) {
        switch (t.Phase) {
            case TouchPhase::Began:
                began.push_back(t);
                break;
            case TouchPhase::Moved:
                moved.push_back(t);
                break;
            case TouchPhase::Ended:
                ended.push_back(t);
                break;
            case TouchPhase::Canceled:
                cancelled.push_back(t);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    if (began.empty() && moved.empty() && ended.empty() && cancelled.empty()) return;

    ++dispatching;
    bool claimed = false;
    std::vector<Touch> subset;
    // Refills the shared subset just before each callback, so a recognizer that reset during its
    // moves gets no end for fingers it no longer tracks.
    auto tracked = [&](const GestureRecognizer& r, const std::vector<Touch>& from) {
        subset.clear();
        for (const Touch& t : from) {
            if (r.IsTracking(t.FingerId)) subset.push_back(t);
        }
        return !subset.empty();
    };
    const size_t n = recognizers.size();  // recognizers added during dispatch start next frame
    for (size_t i = 0; i < n; ++i) {
        GestureRecognizer* r = recognizers[i];
        if (!r) continue;
        if (tracked(*r, moved)) r->TouchesMoved(subset);
        // The callback may have removed or destroyed r; the slot is checked because r itself may
        // be gone.
        if (!recognizers[i]) continue;
        if (tracked(*r, ended)) {
            r->TouchesEnded(subset);
            if (!recognizers[i]) continue;
            for (const Touch& t : subset)
                r->Untrack(t.FingerId);
        }
        if (tracked(*r, cancelled)) {
            r->TouchesCancelled(subset);
            if (!recognizers[i]) continue;
            for (const Touch& t : subset)
                r->Untrack(t.FingerId);
        }
        // Once claimed, the short circuit keeps later recognizers from seeing the began touches.
        if (!claimed && !began.empty() && r->TouchesBegan(began)) claimed = true;
    }
    if (--dispatching == 0) Compact();
}

float GestureRegistry::PixelsPerCentimetre() {
    float dpi = SystemInfo::ScreenDpi();
    // The negated test also catches NaN. The fallback gives 160 / 2.54, about 63 pixels.
    if (!(dpi > 0)) dpi = 160;
    return dpi / 2.54f;
}

}  // namespace engine

/*
 * Each exposed operation searches its parents for the Digger when it is called, not at
 * construction, and drops the call when none is found.
 */
#include "player/DiggerEventRelay.h"

#include "engine/scene/Object.h"
#include "player/Digger.h"

namespace game {

DiggerEventRelay::DiggerEventRelay() {
    for (const char* name : {"PlayHitEffect", "PlayDeathEffect", "StopDeathEffect"}) {
        ExposeOperation(name, [this, name](const engine::OperationArg& arg) {
            if (Digger* digger = Owner().GetComponentInParent<Digger>(true)) digger->CallOperation(name, arg);
        });
    }
}

}  // namespace game

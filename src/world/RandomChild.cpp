/*
 * Picks one renderer by weighted draw and disables the others.
 */
#include "world/RandomChild.h"

#include "world/WorldRandom.h"

namespace game {

void RandomChild::Choose() {
    if (Renderers.empty()) return;
    float r = WorldRandom::Range(0.0f, TotalWeight);
    // Stays chosen if r never reaches zero, as when TotalWeight exceeds the sum of the weights.
    size_t chosen = Renderers.size() - 1;
    for (size_t i = 0; i < Renderers.size(); ++i) {
        // With weights 1 and 3, a draw of 2.5 falls to 1.5, then -1.5, choosing the second.
        r -= i < Weights.size() ? Weights[i] : 1.0f;
        if (r <= 0) {
            chosen = i;
            break;
        }
    }
    for (size_t i = 0; i < Renderers.size(); ++i) {
        if (engine::Component* c = Renderers[i].Get()) c->SetEnabled(i == chosen);
    }
}

}  // namespace game

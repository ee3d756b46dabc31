#pragma once
// Shows one of its child renderers, chosen by weight when the object starts and again when a reused
// copy comes back.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "world/Recyclable.h"

namespace game {

class RandomChild : public engine::Component, public Recyclable {
public:
    // The candidates (any component that draws); only the chosen one stays enabled.
    std::vector<engine::Ref<engine::Component>> Renderers;
    // Weight of each renderer; a renderer beyond this list weighs 1.
    std::vector<float> Weights;
    float TotalWeight = 0;

    void OnStarted() override { Choose(); }
    void OnRecycled() override { Choose(); }
    void Choose();
};

}  // namespace game

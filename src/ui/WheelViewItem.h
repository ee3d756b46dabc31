#pragma once
// One slot of the fortune wheel: the item it gives for the coming run (or the chicken companion),
// its unlit and lit looks, and the marker of its outward direction. The templates stay off under
// the wheel; each showing builds its slots from them with the template's recipe.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"

namespace game {

class WheelViewItem : public engine::Component {
public:
    std::string NextRunItem;
    // The reward is the chicken companion.
    bool Egg = false;
    std::vector<engine::Ref<engine::Object>> Off;
    std::vector<engine::Ref<engine::Object>> On;
    engine::Ref<engine::Object> Up;
    // Builds a copy of this template (its look, its marker and a WheelViewItem like this one).
    engine::PrefabRef Recipe;

    void TurnOff();
    void TurnOn();
    // Gives the reward and starts the run.
    void Activate();
};

// A slot holder of the wheel's art; nothing reads it.
class WheelViewSlot : public engine::Component {
public:
    engine::Ref<engine::Object> Content;
    engine::Ref<WheelViewItem> Item;
};

}  // namespace game

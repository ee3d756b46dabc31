#pragma once
// A two-state button. A click does not flip it: the owner flips it in its Click action with
// SetToggle(!Toggle) and stores the result.

#include <vector>

#include "ui/GuiButton.h"

namespace game {

class GuiToggle : public GuiButton {
public:
    // On exactly when Toggle is set.
    std::vector<engine::Ref<engine::Object>> ActiveParts;
    // On exactly when it is not.
    std::vector<engine::Ref<engine::Object>> InactiveParts;
    bool Toggle = true;

    void SetToggle(bool value);
    void UpdateToggle();

    void OnStarted() override;
};

}  // namespace game

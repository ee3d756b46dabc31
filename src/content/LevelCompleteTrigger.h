#pragma once
// The area at the top of every level's connection section: the character falling into it has
// completed the level above, and the game credits it. The first section of a run opens the run
// rather than ending a level, so there it does nothing. Each placement of the section counts once.

#include "engine/scene/Component.h"

namespace game {

class LevelCompleteTrigger : public engine::Component {
public:
    static constexpr const char* TriggerName = "LevelComplete";

    void OnActivated() override { fired = false; }
    void OnContactBegan(engine::Collider& other) override;

    bool Fired() const { return fired; }

private:
    bool fired = false;
};

// Gives the section trigger areas their behaviour: "LevelComplete" and the camera frame "CameraFrame".
// Call it before section copies are made.
void RegisterSectionTriggers();

}  // namespace game

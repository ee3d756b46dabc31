#pragma once
// The forced update: at the start the store's update service is asked whether a newer version of
// the game exists (not without internet), and when one does the store's immediate update starts,
// which the player updates through before playing on. Failures are only logged.

#include <memory>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "platform/AppUpdate.h"

namespace game {

class ForceUpdateManager : public engine::Component {
public:
    // The store's update manager, made by the start step.
    std::shared_ptr<platform::AppUpdateManager> appUpdateManager;

    void OnStarted() override;
    engine::Routine CheckForUpdates();
    void StartImmediateUpdate(const platform::AppUpdateInfo& info);
};

}  // namespace game

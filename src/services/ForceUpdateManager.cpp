/*
 * Asks the store once per start for update information and, when an update is available, hands
 * that same information back to begin the immediate update. The check is a routine, so the game
 * runs on while the answer is awaited.
 */
#include "services/ForceUpdateManager.h"

#include <string>

#include "engine/core/Log.h"
#include "services/ServicesHost.h"

namespace game {

void ForceUpdateManager::OnStarted() {
    // Made before the routine starts, because both later steps use it without a null test.
    appUpdateManager = std::make_shared<platform::AppUpdateManager>();
    StartRoutine(CheckForUpdates());
}

engine::Routine ForceUpdateManager::CheckForUpdates() {
    if (ServicesHost::Instance().InternetMissing()) co_return;
    auto request = appUpdateManager->GetAppUpdateInfo();
    co_await engine::WaitForOperation(request);
    // Result is read only after success; a failed request ends the check until the next start.
    if (!request->Succeeded()) {
        engine::Log::Error("Cant get info about update.");
        co_return;
    }
    const platform::AppUpdateInfo info = *request->Result();
    if (info.Availability == platform::UpdateAvailability::UpdateAvailable) StartImmediateUpdate(info);
}

void ForceUpdateManager::StartImmediateUpdate(const platform::AppUpdateInfo& info) {
    auto update =
        appUpdateManager->StartUpdate(info, platform::AppUpdateOptions::ImmediateAppUpdateOptions(false));
    // Weak: the request keeps its completion callback until it ends.
    update->Then([weak = std::weak_ptr(update)](const platform::Operation<platform::AppUpdateResult>&) {
        // The lock gives null once the request is gone, and then nothing is logged.
        const auto ended = weak.lock();
        if (ended && ended->ErrorCode() != platform::AppUpdateErrorCode::NoError)
            engine::Log::Error("Error with running update: " +
                               std::string(platform::AppUpdateErrorCodeName(ended->ErrorCode())));
    });
}

}  // namespace game

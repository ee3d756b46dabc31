#pragma once
// The store's in-app update service. The game makes a manager, asks it for the update information
// (an operation that succeeds with the information or fails with an error code) and, when a newer
// version is available, starts an update with its options: an immediate update is the store's
// full-screen flow that the player updates through or cancels, and it ends with an error code as
// well (none when the newer version was installed).
//
// The stand-in offers a newer version only when its settings say so ("update": "available"), and
// fails the information request when they say "error" or the device is offline. How an immediate
// update ends follows "update-flow"; on the desktop the update prompt (StandInScreens) asks the
// player first, and a player who updates gets the outcome of "update-flow". The store remembers the
// version installed by an update in the preferences ("StandIn.AppUpdate"), so it is offered once.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Operation.h"

namespace platform {

enum class UpdateAvailability {
    Unknown,
    UpdateNotAvailable,
    UpdateAvailable,
    DeveloperTriggeredUpdateInProgress
};

enum class AppUpdateErrorCode {
    NoError,
    ErrorUnknown,
    ErrorApiNotAvailable,
    ErrorInstallUnavailable,
    ErrorInstallNotAllowed,
    ErrorUpdateUnavailable,
    ErrorUserCanceled,
};
// "NoError", "ErrorUserCanceled", ...
std::string_view AppUpdateErrorCodeName(AppUpdateErrorCode code);

enum class AppUpdateType { Flexible, Immediate };

struct AppUpdateInfo {
    UpdateAvailability Availability = UpdateAvailability::Unknown;
    int AvailableVersionCode = 0;
};

struct AppUpdateOptions {
    AppUpdateType Type = AppUpdateType::Immediate;
    // The store may delete the game's asset packs to make room for the update.
    bool AllowAssetPackDeletion = false;

    static AppUpdateOptions ImmediateAppUpdateOptions(bool allowAssetPackDeletion = false) {
        return {AppUpdateType::Immediate, allowAssetPackDeletion};
    }
};

// What an update ended with when it went through: the version now installed.
struct AppUpdateResult {
    int InstalledVersionCode = 0;
};

// An operation of the update service: besides how it ended, its error code (NoError on success).
template <typename T>
class AppUpdateOperation : public Operation<T> {
public:
    static std::shared_ptr<AppUpdateOperation> Make() { return std::make_shared<AppUpdateOperation>(); }
    AppUpdateErrorCode ErrorCode() const { return code; }
    void Fail(AppUpdateErrorCode failure) {
        if (this->Status() != OperationStatus::Running) return;
        code = failure;
        Operation<T>::Fail(std::string(AppUpdateErrorCodeName(failure)));
    }

private:
    AppUpdateErrorCode code = AppUpdateErrorCode::NoError;
};

class AppUpdateManager {
public:
    static constexpr const char* PreferenceKey = "StandIn.AppUpdate";
    // The version of this build, as the store numbers versions.
    static constexpr int InstalledVersionCode = 1;

    std::shared_ptr<AppUpdateOperation<AppUpdateInfo>> GetAppUpdateInfo();
    std::shared_ptr<AppUpdateOperation<AppUpdateResult>> StartUpdate(const AppUpdateInfo& info,
                                                                     const AppUpdateOptions& options);

    // What the stand-in has seen (tests): information requests and updates started, and the
    // options of the last one.
    static int InfoRequests();
    static int UpdatesStarted();
    static AppUpdateOptions LastOptions();
    static void Reset();
};

}  // namespace platform

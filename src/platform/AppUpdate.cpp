/*
 * Imitates the store's update service in two steps, both answered later through the main-thread
 * queue. An information request compares the version kept in the preferences with a single newer
 * one; an update takes that information back, may ask the player, and records the version it
 * installed. Both steps consult the kept version, so information that an install has overtaken is
 * refused. The counters and the last options are process-wide and change as soon as a call is
 * made, before its answer.
 */
#include "platform/AppUpdate.h"

#include "engine/core/Preferences.h"
#include "platform/MainThread.h"
#include "platform/Reachability.h"
#include "platform/StandInScreens.h"
#include "platform/StandInSettings.h"

namespace platform {

namespace {

// From a request to the store to its answer, in seconds of real time.
constexpr double Latency = 0.5;

struct State {
    int infoRequests = 0;
    int updates = 0;
    AppUpdateOptions last;
};

State& Current() {
    static State state;
    return state;
}

// The version an update installed on this device; this build's own before any.
int Installed() {
    // With nothing kept the default 0 loses to this build's 1; a kept 2 gives 2.
    const int kept = engine::Preferences::Instance().GetInt(AppUpdateManager::PreferenceKey, 0);
    return kept > AppUpdateManager::InstalledVersionCode ? kept : AppUpdateManager::InstalledVersionCode;
}

void Install(const std::shared_ptr<AppUpdateOperation<AppUpdateResult>>& request, int version) {
    // An operation that has already ended gets no install, so the kept version changes only
    // together with a success.
    if (request->Status() != OperationStatus::Running) return;
    switch (StandInSettings::Current().UpdateFlow) {
        case UpdateAnswer::Install: {
            // The version is saved before the request succeeds, so whoever reacts to the success
            // already finds it in Installed.
            engine::Preferences& prefs = engine::Preferences::Instance();
            prefs.SetInt(AppUpdateManager::PreferenceKey, version);
            prefs.Save();
            request->Succeed({version});
            return;
        }
        case UpdateAnswer::Cancel:
            request->Fail(AppUpdateErrorCode::ErrorUserCanceled);
            return;
        case UpdateAnswer::Fail:
            request->Fail(AppUpdateErrorCode::ErrorInstallNotAllowed);
            return;
    }
}

}  // namespace

std::string_view AppUpdateErrorCodeName(AppUpdateErrorCode code) {
    switch (code) {
        case AppUpdateErrorCode::NoError:
            return "NoError";
        case AppUpdateErrorCode::ErrorUnknown:
            break;
        case AppUpdateErrorCode::ErrorApiNotAvailable:
            return "ErrorApiNotAvailable";
        case AppUpdateErrorCode::ErrorInstallUnavailable:
            return "ErrorInstallUnavailable";
        case AppUpdateErrorCode::ErrorInstallNotAllowed:
            return "ErrorInstallNotAllowed";
        case AppUpdateErrorCode::ErrorUpdateUnavailable:
            return "ErrorUpdateUnavailable";
        case AppUpdateErrorCode::ErrorUserCanceled:
            return "ErrorUserCanceled";
    }
    // Shared by ErrorUnknown, which breaks out of the switch, and by a value outside the enum.
    return "ErrorUnknown";
}

std::shared_ptr<AppUpdateOperation<AppUpdateInfo>> AppUpdateManager::GetAppUpdateInfo() {
    ++Current().infoRequests;
    auto op = AppUpdateOperation<AppUpdateInfo>::Make();
    const StandInSettings& settings = StandInSettings::Current();
    if (!Reachability::InternetReachable() || settings.Update == UpdateOffer::Error) {
        MainThread::Post([op] { op->Fail(AppUpdateErrorCode::ErrorApiNotAvailable); }, Latency);
        return op;
    }
    // The offer is settled now, but Installed is read when the answer goes out, so an update that
    // finishes during the delay is taken into account.
    const bool offered = settings.Update == UpdateOffer::Available;
    MainThread::Post(
        [op, offered] {
            // The store's newer version, unless an update installed it already.
            const int newer = InstalledVersionCode + 1;
            AppUpdateInfo info;
            // With version 1 installed, 1 < 2 offers version 2; once 2 is installed, 2 < 2 fails
            // and the answer names 2 as the current version.
            info.Availability = offered && Installed() < newer ? UpdateAvailability::UpdateAvailable
                                                               : UpdateAvailability::UpdateNotAvailable;
            info.AvailableVersionCode =
                info.Availability == UpdateAvailability::UpdateAvailable ? newer : Installed();
            op->Succeed(info);
        },
        Latency);
    return op;
}

std::shared_ptr<AppUpdateOperation<AppUpdateResult>> AppUpdateManager::StartUpdate(
    const AppUpdateInfo& info, const AppUpdateOptions& options) {
    State& s = Current();
    ++s.updates;
    s.last = options;
    auto request = AppUpdateOperation<AppUpdateResult>::Make();
    // This turns away default-made information, whose availability is Unknown, and information
    // fetched before an install: version 2 is refused once 2 is installed.
    if (info.Availability != UpdateAvailability::UpdateAvailable ||
        info.AvailableVersionCode <= Installed()) {
        // Posted rather than failed on the spot, so the caller holds the operation before it ends.
        MainThread::Post([request] { request->Fail(AppUpdateErrorCode::ErrorUpdateUnavailable); });
        return request;
    }
    const int version = info.AvailableVersionCode;
    MainThread::Post(
        [request, version] {
            StandInScreens* screens = StandInScreens::Current();
            const bool asked = screens && screens->ShowUpdatePrompt(version, [request, version](bool update) {
                if (update) {
                    Install(request, version);
                } else {
                    request->Fail(AppUpdateErrorCode::ErrorUserCanceled);
                }
            });
            // Without screens, or when the prompt was not shown, the configured outcome applies
            // directly.
            if (!asked) Install(request, version);
        },
        Latency);
    return request;
}

int AppUpdateManager::InfoRequests() {
    return Current().infoRequests;
}

int AppUpdateManager::UpdatesStarted() {
    return Current().updates;
}

AppUpdateOptions AppUpdateManager::LastOptions() {
    return Current().last;
}

void AppUpdateManager::Reset() {
    // The installed version stays in the preferences, so a reset alone does not bring the offer
    // back.
    Current() = State{};
}

}  // namespace platform

/*
 * Keeps the one host and answers for parts nobody filled in, testing each function first because
 * calling an empty std::function throws.
 */
#include "services/ServicesHost.h"

#include "platform/Reachability.h"

namespace game {

ServicesHost& ServicesHost::Instance() {
    static ServicesHost host;
    return host;
}

void ServicesHost::Reset() {
    // Assigns over the same object, so references obtained from Instance earlier stay valid.
    Instance() = ServicesHost{};
}

bool ServicesHost::InternetMissing() const {
    if (NoInternet) return NoInternet();
    return !platform::Reachability::InternetReachable();
}

bool ServicesHost::RewardedVideoReady() const {
    return Ads.RewardedVideoReady && Ads.RewardedVideoReady();
}

void ServicesHost::ShowRewardedVideo(std::function<void()> onReward, std::function<void()> onFail) const {
    if (Ads.ShowRewardedVideo) {
        Ads.ShowRewardedVideo(std::move(onReward), std::move(onFail));
    } else if (onFail) {
        onFail();
    }
}

}  // namespace game

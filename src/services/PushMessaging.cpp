/*
 * Connects the game to the push service in steps: OnStarted asks for the check, its answer goes to
 * OnDependencies, and only an available service gets the two listeners. The callbacks hold a Ref
 * instead of a plain pointer, because they can fire after the component is gone.
 */
#include "services/PushMessaging.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Ref.h"

namespace game {

void PushMessaging::OnStarted() {
    auto check = platform::Messaging::CheckAndFixDependenciesAsync();
    // The answer comes on the main thread; this object may be gone by then.
    check->Then(
        [self = engine::Ref<PushMessaging>(this)](const platform::Operation<platform::DependencyStatus>& op) {
            PushMessaging* messaging = self.Get();
            if (!messaging) return;
            // A check that ended without a result counts as UnavailableOther, so it takes the same
            // logged error path as a bad status.
            messaging->OnDependencies(op.Result().value_or(platform::DependencyStatus::UnavailableOther));
        });
}

void PushMessaging::OnDependencies(platform::DependencyStatus status) {
    if (status != platform::DependencyStatus::Available) {
        engine::Log::Error("Could not resolve the push messaging service's dependencies: " +
                           std::string(platform::DependencyStatusName(status)));
        return;
    }
    app = platform::Messaging::DefaultInstance();
    engine::Ref<PushMessaging> self(this);
    tokenListener = platform::Messaging::AddTokenReceived([self](const platform::TokenReceivedEventArgs& e) {
        if (PushMessaging* messaging = self.Get()) messaging->OnTokenReceived(e);
    });
    messageListener =
        platform::Messaging::AddMessageReceived([self](const platform::MessageReceivedEventArgs& e) {
            if (PushMessaging* messaging = self.Get()) messaging->OnMessageReceived(e);
        });
}

void PushMessaging::OnDestroyed() {
    // An id of 0 means that no listener was added, as when the component is destroyed before the
    // check has answered.
    if (tokenListener) platform::Messaging::RemoveTokenReceived(tokenListener);
    if (messageListener) platform::Messaging::RemoveMessageReceived(messageListener);
    tokenListener = messageListener = 0;
}

void PushMessaging::OnTokenReceived(const platform::TokenReceivedEventArgs&) {
    engine::Log::Info("Received a registration token");
}

void PushMessaging::OnMessageReceived(const platform::MessageReceivedEventArgs& e) {
    engine::Log::Info("Received a new message from: " + e.Message.From);
}

}  // namespace game

#pragma once
// Push messaging: at the start the push service checks what it depends on; once it is available the
// game keeps its default application and listens for the device's registration token and for
// messages, for as long as this component lives. Tokens and messages are only logged (never the
// token's value: it addresses this device). Any other status is logged as an error and not tried
// again.

#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "platform/Messaging.h"

namespace game {

class PushMessaging : public engine::Component {
public:
    // The service's default application, once its dependencies are available.
    std::shared_ptr<const platform::MessagingApp> app;

    void OnStarted() override;
    void OnDestroyed() override;

    void OnTokenReceived(const platform::TokenReceivedEventArgs& token);
    void OnMessageReceived(const platform::MessageReceivedEventArgs& message);

private:
    void OnDependencies(platform::DependencyStatus status);
    engine::ListenerId tokenListener = 0;
    engine::ListenerId messageListener = 0;
};

}  // namespace game

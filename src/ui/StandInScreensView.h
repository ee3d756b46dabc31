#pragma once
// The desktop's stand-ins for the screens that the consent and advertising services show on a phone:
// the consent form and the full-screen advertisement with its countdown and close button. Both
// stand above the GUI's dispatch (their buttons read the input themselves, as the service dialog's
// do) and keep every touch while they are up, and both say plainly that they are stand-ins.
// StandInScreensView registers them with the platform layer, which shows them when its settings
// want the stand-ins seen.

#include <functional>
#include <memory>

#include "engine/routine/Routine.h"
#include "platform/MobileAds.h"
#include "platform/StandInScreens.h"
#include "ui/GuiView.h"
#include "ui/WarningDialog.h"

namespace engine {
class TextRenderer;
}

namespace game {

// A stand-in screen: up, it takes every touch; down, it gives them back.
class StandInView : public GuiView {
public:
    void Show() override;
    void Hide() override;
    bool HandlesMenuButton() override { return Visible(); }
};

class StandInConsentView : public StandInView {
public:
    engine::Ref<DialogButton> ConsentButton;
    engine::Ref<DialogButton> DeclineButton;
    engine::Ref<engine::TextRenderer> TitleText;

    void OnStarted() override;
    void Ask(bool privacyOptions, std::function<void(platform::ConsentAnswer)> done);
    // The form wants an answer: the back request does nothing.
    bool OnMenuButton() override { return true; }

private:
    void Answer(platform::ConsentAnswer answer);
    std::function<void(platform::ConsentAnswer)> pending;
};

class StandInAdView : public StandInView {
public:
    engine::Ref<DialogButton> CloseButton;
    engine::Ref<DialogButton> LearnMoreButton;
    engine::Ref<engine::Object> Countdown;
    engine::Ref<engine::TextRenderer> CountdownText;
    engine::Ref<engine::TextRenderer> RewardText;
    engine::Ref<engine::TextRenderer> KindText;

    void OnStarted() override;
    void Present(std::shared_ptr<platform::AdShowing> showing);
    // Closes once the countdown has run out.
    bool OnMenuButton() override;
    bool Closable() const;
    const std::shared_ptr<platform::AdShowing>& Showing() const { return showing; }

private:
    engine::Routine Run();
    void Close();
    std::shared_ptr<platform::AdShowing> showing;
    engine::RoutineHandle run;
};

class StandInStoreView;

class StandInScreensView : public engine::Component, public platform::StandInScreens {
public:
    engine::Ref<StandInConsentView> Consent;
    engine::Ref<StandInAdView> Ad;
    engine::Ref<StandInStoreView> Store;

    void OnCreated() override;
    void OnDestroyed() override;
    void ShowConsentForm(bool privacyOptions, std::function<void(platform::ConsentAnswer)> done) override;
    void ShowAd(std::shared_ptr<platform::AdShowing> showing) override;
    bool ShowStoreSheet(const platform::StoreSheet& sheet, std::function<void(bool buy)> done) override;
};

}  // namespace game

#pragma once
// The desktop's stand-ins for the screens that the outside services show on a phone: the consent
// form, the full-screen advertisement with its countdown and close button, and the game services'
// sign-in sheet, unlock toast, leaderboard and achievement list. All but the toast stand above the
// GUI's dispatch (their buttons read the input themselves, as the service dialog's do) and keep
// every touch while they are up; the toast takes none. Each says plainly that it is a stand-in.
// StandInScreensView registers them with the platform layer, which shows them when its settings
// want the stand-ins seen.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
class StandInSignInView : public StandInView {
public:
    engine::Ref<DialogButton> SignInButton;
    engine::Ref<DialogButton> NotNowButton;

    void OnStarted() override;
    void OnTick() override;
    void Ask(std::shared_ptr<const platform::Operation<std::string>> request, std::function<void(bool)> done);
    // The back request is a "Not now".
    bool OnMenuButton() override;

private:
    void Answer(bool signedIn);
    std::shared_ptr<const platform::Operation<std::string>> request;
    std::function<void(bool)> pending;
};

// The toast of an unlocked achievement at the top of the screen; several wait their turn.
class StandInToastView : public GuiView {
public:
    static constexpr float ShowSeconds = 3.5f;

    engine::Ref<engine::TextRenderer> TitleText;

    void Add(const std::string& title);
    bool HandlesMenuButton() override { return false; }

private:
    engine::Routine Run();
    std::deque<std::string> waiting;
    engine::RoutineHandle run;
};

// One line of a list: its object, a mark (this player's row, an unlocked achievement) and its texts.
struct StandInRow {
    engine::Ref<engine::Object> Row;
    engine::Ref<engine::Object> Mark;
    engine::Ref<engine::TextRenderer> First;
    engine::Ref<engine::TextRenderer> Second;
    engine::Ref<engine::TextRenderer> Third;
};

// A full-screen list of the platform's with a close button.
class StandInListView : public StandInView {
public:
    engine::Ref<DialogButton> CloseButton;
    std::vector<StandInRow> Rows;
    engine::Ref<engine::TextRenderer> SummaryText;

    void OnStarted() override;
    bool OnMenuButton() override;
    void Close();

protected:
    void Open(std::function<void()> closed);

private:
    std::function<void()> onClosed;
};

class StandInLeaderboardView : public StandInListView {
public:
    void Present(const std::vector<platform::LeaderboardRow>& rows, std::function<void()> closed);
};

class StandInAchievementsView : public StandInListView {
public:
    void Present(const std::vector<platform::AchievementRecord>& achievements, std::function<void()> closed);
};

class NotificationToastView;
class StandInUpdateView;

class StandInStorePageView;
class StandInScreensView : public engine::Component, public platform::StandInScreens {
public:
    engine::Ref<StandInConsentView> Consent;
    engine::Ref<StandInAdView> Ad;
    engine::Ref<StandInStoreView> Store;
    engine::Ref<StandInSignInView> SignIn;
    engine::Ref<StandInToastView> Toast;
    engine::Ref<StandInLeaderboardView> Leaderboard;
    engine::Ref<StandInAchievementsView> Achievements;
    engine::Ref<NotificationToastView> Notification;
    engine::Ref<StandInUpdateView> Update;
    engine::Ref<StandInStorePageView> StorePage;

    void OnCreated() override;
    void OnDestroyed() override;
    void ShowConsentForm(bool privacyOptions, std::function<void(platform::ConsentAnswer)> done) override;
    void ShowAd(std::shared_ptr<platform::AdShowing> showing) override;
    bool ShowStoreSheet(const platform::StoreSheet& sheet, std::function<void(bool buy)> done) override;
    void ShowSignIn(std::shared_ptr<const platform::Operation<std::string>> request,
                    std::function<void(bool signedIn)> done) override;
    void ShowAchievementUnlocked(const platform::AchievementRecord& achievement) override;
    void ShowAchievements(std::vector<platform::AchievementRecord> achievements,
                          std::function<void()> closed) override;
    void ShowLeaderboard(std::vector<platform::LeaderboardRow> rows, std::function<void()> closed) override;
    void ShowNotification(const platform::LocalNotification& notification) override;
    bool ShowUpdatePrompt(int versionCode, std::function<void(bool update)> done) override;
    bool ShowStorePage(const std::string& address, std::function<void()> closed) override;

private:
    // The consent form or an advertisement is up.
    bool SheetUp() const;
    engine::Routine SignInRoutine(std::shared_ptr<const platform::Operation<std::string>> request,
                                  std::function<void(bool)> done);
    engine::Routine UpdateRoutine(std::function<void(bool)> done);
};

}  // namespace game

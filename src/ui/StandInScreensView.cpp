#include "ui/StandInScreensView.h"

#include <cmath>
#include <string>

#include "engine/loop/Time.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Object.h"
#include "ui/Gui.h"
#include "ui/StandInStoreView.h"

namespace game {

// StandInView.

void StandInView::Show() {
    GuiView::Show();
    if (Gui::HasInstance()) Gui::Instance().SetOnlyTouchView(this);
}

void StandInView::Hide() {
    GuiView::Hide();
    if (Gui::HasInstance() && Gui::Instance().OnlyTouchView() == this)
        Gui::Instance().SetOnlyTouchView(nullptr);
}

// The consent form.

void StandInConsentView::OnStarted() {
    StandInView::OnStarted();
    if (DialogButton* b = ConsentButton.Get())
        b->Click = [this] { Answer(platform::ConsentAnswer::Consent); };
    if (DialogButton* b = DeclineButton.Get())
        b->Click = [this] { Answer(platform::ConsentAnswer::Decline); };
}

void StandInConsentView::Ask(bool privacyOptions, std::function<void(platform::ConsentAnswer)> done) {
    // A form still up gives way: its question is answered as not shown.
    if (auto earlier = std::move(pending)) earlier(platform::ConsentAnswer::Error);
    pending = std::move(done);
    if (engine::TextRenderer* title = TitleText.Get())
        title->SetText(privacyOptions ? "Privacy options" : "Quenlow asks for your consent");
    Show();
}

void StandInConsentView::Answer(platform::ConsentAnswer answer) {
    if (!Visible()) return;
    Hide();
    if (auto done = std::move(pending)) done(answer);
}

// The advertisement.

void StandInAdView::OnStarted() {
    StandInView::OnStarted();
    if (DialogButton* b = CloseButton.Get()) b->Click = [this] { Close(); };
    if (DialogButton* b = LearnMoreButton.Get()) {
        b->Click = [this] {
            if (showing) showing->Click();
        };
    }
}

void StandInAdView::Present(std::shared_ptr<platform::AdShowing> s) {
    // An advertisement still up closes first.
    if (showing) showing->Close();
    showing = std::move(s);
    Show();
    if (KindText) {
        const bool rewarded = showing->Rewarded();
        KindText->SetText(rewarded ? "Rewarded video" : "Advertisement");
    }
    if (RewardText) RewardText->SetText("");
    if (CloseButton) CloseButton->Owner().SetActive(false);
    if (Countdown) Countdown->SetActive(true);
    StopRoutine(run);
    run = StartRoutine(Run());
}

engine::Routine StandInAdView::Run() {
    // Real time: the game may be slowed or paused under the advertisement.
    const double end = engine::Time::RealtimeSinceStartup() + (showing ? showing->Seconds() : 0);
    while (showing && !showing->Ended()) {
        const double left = end - engine::Time::RealtimeSinceStartup();
        if (left <= 0) break;
        if (CountdownText) CountdownText->SetText(std::to_string(static_cast<int>(std::ceil(left))));
        if (RewardText && showing->Rewarded())
            RewardText->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
        co_await engine::NextFrame{};
    }
    if (!showing) co_return;
    showing->Reward();
    if (RewardText) RewardText->SetText(showing->Rewarded() ? "Reward granted" : "");
    if (Countdown) Countdown->SetActive(false);
    if (CloseButton) CloseButton->Owner().SetActive(true);
}

bool StandInAdView::Closable() const {
    return Visible() && CloseButton && CloseButton->Owner().ActiveSelf();
}

void StandInAdView::Close() {
    if (!Closable()) return;
    std::shared_ptr<platform::AdShowing> ended = std::move(showing);
    showing.reset();
    StopRoutine(run);
    Hide();
    if (ended) ended->Close();
}

bool StandInAdView::OnMenuButton() {
    Close();
    return true;
}

// The registration.

void StandInScreensView::OnCreated() {
    platform::StandInScreens::Register(this);
}

void StandInScreensView::OnDestroyed() {
    platform::StandInScreens::Unregister(this);
}

void StandInScreensView::ShowConsentForm(bool privacyOptions,
                                         std::function<void(platform::ConsentAnswer)> done) {
    if (StandInConsentView* form = Consent.Get()) {
        form->Ask(privacyOptions, std::move(done));
    } else if (done) {
        done(platform::ConsentAnswer::Error);
    }
}

void StandInScreensView::ShowAd(std::shared_ptr<platform::AdShowing> showing) {
    if (StandInAdView* view = Ad.Get()) {
        view->Present(std::move(showing));
    } else if (showing) {
        // Nothing to show it on: it closes at once, without its reward.
        showing->Close();
    }
}

bool StandInScreensView::ShowStoreSheet(const platform::StoreSheet& sheet,
                                        std::function<void(bool buy)> done) {
    StandInStoreView* view = Store.Get();
    if (!view) return false;
    view->Ask(sheet, std::move(done));
    return true;
}

}  // namespace game

/*
 * Provides in-game screens for platform services: consent, advertisements, sign-in, store, lists,
 * toasts and the update prompt. StandInScreensView registers itself with the platform layer and
 * passes each request to the view for it; where that view is missing, it answers at once or
 * returns false. A view keeps the caller's callback, hides itself when the player answers, and
 * only then calls it. Sign-in and update prompts first wait in a routine until no consent form or
 * advertisement is up.
 */
#include "ui/StandInScreensView.h"

#include <cmath>
#include <string>

#include "engine/loop/Time.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Object.h"
#include "ui/Gui.h"
#include "ui/GuiHost.h"
#include "ui/NotificationToastView.h"
#include "ui/StandInStorePageView.h"
#include "ui/StandInStoreView.h"
#include "ui/StandInUpdateView.h"

namespace game {

// StandInView.

void StandInView::Show() {
    // While the view is shown it is the only one to take touches, so a tap cannot reach the
    // screens beneath it.
    GuiView::Show();
    if (Gui::HasInstance()) Gui::Instance().SetOnlyTouchView(this);
}

void StandInView::Hide() {
    GuiView::Hide();
    // Gives the touches back only if they are still this view's. If a second view was shown in the
    // meantime, it keeps them when this one hides.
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

// Hiding comes before the callback. The callback may ask the next question on this same form, and
// hiding afterwards would close that new question. The visibility check drops a press that comes
// after the answer.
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

// Starts an advertisement from a clean state: no reward text, no close button, countdown on. The
// close button stays off until Run turns it on, and this alone keeps the advertisement from being
// closed early.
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
    // A countdown left from the advertisement before would otherwise run on beside the new one and
    // change the same texts.
    StopRoutine(run);
    run = StartRoutine(Run());
}

engine::Routine StandInAdView::Run() {
    // Real time: the game may be slowed or paused under the advertisement.
    const double end = engine::Time::RealtimeSinceStartup() + (showing ? showing->Seconds() : 0);
    // Ends when the time is up or when the advertisement has ended by another way. Seconds are
    // rounded up, so 4.2 s left reads "5" and the display does not reach 0 while time remains.
    while (showing && !showing->Ended()) {
        const double left = end - engine::Time::RealtimeSinceStartup();
        if (left <= 0) break;
        if (CountdownText) CountdownText->SetText(std::to_string(static_cast<int>(std::ceil(left))));
        if (RewardText && showing->Rewarded())
            RewardText->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
        co_await engine::NextFrame{};
    }
    if (!showing) co_return;
    // Called for both kinds of advertisement; only the text asks whether it is a rewarded one.
    // After this the close button appears and Close begins to work.
    showing->Reward();
    if (RewardText) RewardText->SetText(showing->Rewarded() ? "Reward granted" : "");
    if (Countdown) Countdown->SetActive(false);
    if (CloseButton) CloseButton->Owner().SetActive(true);
}

// The close button's own active state serves as the mark that the countdown is over; there is no
// separate flag.
bool StandInAdView::Closable() const {
    return Visible() && CloseButton && CloseButton->Owner().ActiveSelf();
}

void StandInAdView::Close() {
    if (!Closable()) return;
    // The advertisement is taken out of the member and closed last, with the view already hidden
    // and the routine stopped. Whatever its closing sets off, such as a next advertisement, then
    // finds the view free and is not hidden again.
    std::shared_ptr<platform::AdShowing> ended = std::move(showing);
    showing.reset();
    StopRoutine(run);
    Hide();
    if (ended) ended->Close();
}

// The back request is taken even while the advertisement cannot be closed yet; it then does
// nothing.
bool StandInAdView::OnMenuButton() {
    Close();
    return true;
}

// The sign-in sheet.

void StandInSignInView::OnStarted() {
    StandInView::OnStarted();
    if (DialogButton* b = SignInButton.Get()) b->Click = [this] { Answer(true); };
    if (DialogButton* b = NotNowButton.Get()) b->Click = [this] { Answer(false); };
}

// Keeps the request beside the callback, so that OnTick can see when the request is no longer
// running.
void StandInSignInView::Ask(std::shared_ptr<const platform::Operation<std::string>> r,
                            std::function<void(bool)> done) {
    // A sheet still up gives way: its request is declined.
    if (auto earlier = std::move(pending)) earlier(false);
    request = std::move(r);
    pending = std::move(done);
    Show();
}

void StandInSignInView::OnTick() {
    StandInView::OnTick();
    // The game stopped waiting for this request: the sheet has nothing left to ask.
    if (Visible() && request && request->Status() != platform::OperationStatus::Running) {
        // The callback is dropped without a call, as the request has already ended and needs no
        // answer.
        pending = nullptr;
        request.reset();
        Hide();
    }
}

bool StandInSignInView::OnMenuButton() {
    Answer(false);
    return true;
}

// Both buttons and the back request end here. Members are cleared and the sheet hidden before the
// callback runs, so it may open the sheet again.
void StandInSignInView::Answer(bool signedIn) {
    if (!Visible()) return;
    Hide();
    request.reset();
    if (auto done = std::move(pending)) done(signedIn);
}

// The unlock toast.

void StandInToastView::Add(const std::string& title) {
    // Titles queue up, and one routine shows them in turn. A title added while it runs is picked
    // up by its loop, so two toasts do not share the view at the same time.
    waiting.push_back(title);
    if (!run.IsRunning()) run = StartRoutine(Run());
}

engine::Routine StandInToastView::Run() {
    while (!waiting.empty()) {
        const std::string title = waiting.front();
        waiting.pop_front();
        if (engine::TextRenderer* t = TitleText.Get()) t->SetText(title);
        ShowAnimated();
        // Real time: the toast keeps its pace over a paused or slowed game.
        co_await engine::WaitForRealSeconds(ShowSeconds);
        HideAnimated();
        // Waits for the hiding animation to finish, so the next title does not replace the text of
        // a toast still sliding out.
        auto hidden = engine::WaitWhile([this] { return Visible(); });
        co_await hidden;
    }
}

// The lists.

void StandInListView::OnStarted() {
    StandInView::OnStarted();
    if (DialogButton* b = CloseButton.Get()) b->Click = [this] { Close(); };
}

bool StandInListView::OnMenuButton() {
    Close();
    return true;
}

// The lists fill their rows before they call this, so the view appears with its contents in place.
// The earlier caller is told before the new callback is stored; otherwise its callback would be
// lost.
void StandInListView::Open(std::function<void()> closed) {
    // A list still up closes first.
    if (auto earlier = std::move(onClosed)) earlier();
    onClosed = std::move(closed);
    Show();
}

void StandInListView::Close() {
    if (!Visible()) return;
    // Hidden first, so a callback that opens the list again does not have it closed behind it.
    Hide();
    if (auto closed = std::move(onClosed)) closed();
}

namespace {

// "12 345 m".
std::string Metres(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Works from the right, so an inserted space does not move the places still to come. For
    // 1234567 the first space goes in at 4, giving "1234 567", and the next at 1, giving "1 234
    // 567". The sign is kept out of the digits and put back at the end.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), " ");
    return (value < 0 ? "-" : "") + digits + " m";
}

// Turns the row on because an earlier, shorter list may have turned it off. A part that the row
// lacks is skipped.
void Fill(const StandInRow& row, bool marked, const std::string& first, const std::string& second,
          const std::string& third) {
    if (engine::Object* o = row.Row.Get()) o->SetActive(true);
    if (engine::Object* o = row.Mark.Get()) o->SetActive(marked);
    if (engine::TextRenderer* t = row.First.Get()) t->SetText(first);
    if (engine::TextRenderer* t = row.Second.Get()) t->SetText(second);
    if (engine::TextRenderer* t = row.Third.Get()) t->SetText(third);
}

}  // namespace

// The screen has a fixed set of rows. Rows without an entry are turned off, and entries past the
// last row are not shown: with 10 rows, 7 entries leave 3 off.
void StandInLeaderboardView::Present(const std::vector<platform::LeaderboardRow>& rows,
                                     std::function<void()> closed) {
    for (size_t i = 0; i < Rows.size(); ++i) {
        if (i < rows.size()) {
            const platform::LeaderboardRow& r = rows[i];
            Fill(Rows[i], r.Self, std::to_string(r.Rank), r.Player, Metres(r.Score));
        } else if (engine::Object* o = Rows[i].Row.Get()) {
            o->SetActive(false);
        }
    }
    bool ranked = false;
    // Goes over the entries, not the rows on screen, so the player's own entry counts even when
    // there is no row left to show it.
    for (const platform::LeaderboardRow& r : rows)
        ranked = ranked || r.Self;
    if (engine::TextRenderer* t = SummaryText.Get())
        t->SetText(ranked ? "Your best depth is on the board"
                          : "No depth of yours has reached the board yet");
    Open(std::move(closed));
}

// Fills the rows by position as the leaderboard does. The mark stands for an unlocked achievement,
// and the third column is emptied.
void StandInAchievementsView::Present(const std::vector<platform::AchievementRecord>& achievements,
                                      std::function<void()> closed) {
    int unlocked = 0;
    for (size_t i = 0; i < Rows.size(); ++i) {
        if (i < achievements.size()) {
            const platform::AchievementRecord& a = achievements[i];
            unlocked += a.Unlocked ? 1 : 0;
            Fill(Rows[i], a.Unlocked, a.Title, a.Description, "");
        } else if (engine::Object* o = Rows[i].Row.Get()) {
            o->SetActive(false);
        }
    }
    if (engine::TextRenderer* t = SummaryText.Get())
        t->SetText(std::to_string(unlocked) + " of " + std::to_string(achievements.size()) + " unlocked");
    Open(std::move(closed));
}

// The registration.

void StandInScreensView::OnCreated() {
    platform::StandInScreens::Register(this);
}

// Takes the pointer given at creation back, so the platform layer does not keep one to a destroyed
// view.
void StandInScreensView::OnDestroyed() {
    platform::StandInScreens::Unregister(this);
}

void StandInScreensView::ShowConsentForm(bool privacyOptions,
                                         std::function<void(platform::ConsentAnswer)> done) {
    if (StandInConsentView* form = Consent.Get()) {
        form->Ask(privacyOptions, std::move(done));
    } else if (done) {
        // Without a form the question is answered as an error, so the caller is not left waiting.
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

// False means that there is no sheet and that done will not be called; the caller has to settle
// the purchase itself.
bool StandInScreensView::ShowStoreSheet(const platform::StoreSheet& sheet,
                                        std::function<void(bool buy)> done) {
    StandInStoreView* view = Store.Get();
    if (!view) return false;
    view->Ask(sheet, std::move(done));
    return true;
}

}  // namespace game

namespace game {

void StandInScreensView::ShowSignIn(std::shared_ptr<const platform::Operation<std::string>> request,
                                    std::function<void(bool)> done) {
    if (!SignIn) {
        if (done) done(false);
        return;
    }
    StartRoutine(SignInRoutine(std::move(request), std::move(done)));
}

// Counts only the consent form and the advertisement. The lists, the store and the toasts do not
// hold back a waiting prompt.
bool StandInScreensView::SheetUp() const {
    const StandInConsentView* form = Consent.Get();
    const StandInAdView* ad = Ad.Get();
    return (form && form->Visible()) || (ad && ad->Visible());
}

engine::Routine StandInScreensView::SignInRoutine(
    std::shared_ptr<const platform::Operation<std::string>> request, std::function<void(bool)> done) {
    // One sheet at a time: the sign-in waits for a consent form or an advertisement that is up, so
    // that no tap lands on the buttons of both.
    auto free = engine::WaitWhile([this] { return SheetUp(); });
    co_await free;
    // The request may have ended during the wait. Then no sheet opens and done is not called.
    if (request->Status() != platform::OperationStatus::Running) co_return;
    // Looked up again after the wait, since the sheet may have gone in the meantime; in that case
    // the request is declined.
    if (StandInSignInView* sheet = SignIn.Get()) {
        sheet->Ask(std::move(request), std::move(done));
    } else if (done) {
        done(false);
    }
}

void StandInScreensView::ShowAchievementUnlocked(const platform::AchievementRecord& achievement) {
    if (StandInToastView* toast = Toast.Get()) toast->Add(achievement.Title);
}

void StandInScreensView::ShowAchievements(std::vector<platform::AchievementRecord> achievements,
                                          std::function<void()> closed) {
    if (StandInAchievementsView* list = Achievements.Get()) {
        list->Present(achievements, std::move(closed));
    } else if (closed) {
        closed();
    }
}

// Without a list view, closed is called at once, so a caller waiting for the list to close goes
// on. ShowAchievements does the same.
void StandInScreensView::ShowLeaderboard(std::vector<platform::LeaderboardRow> rows,
                                         std::function<void()> closed) {
    if (StandInLeaderboardView* list = Leaderboard.Get()) {
        list->Present(rows, std::move(closed));
    } else if (closed) {
        closed();
    }
}

void StandInScreensView::ShowNotification(const platform::LocalNotification& notification) {
    NotificationToastView* toast = Notification.Get();
    if (!toast) return;
    // The toast waits for the game to load (its start hides every screen) and, at the top of the
    // screen, for the achievement toast.
    if (!toast->Busy) {
        // Set on the first notification only. The test holds its own handle to the achievement
        // toast and no pointer to this view. A host without a GameReady hook does not hold the
        // notification back.
        toast->Busy = [achievement = Toast] {
            const GuiHost* host = GuiHost::Find();
            if (host && host->GameReady && !host->GameReady()) return true;
            return achievement && achievement->Visible();
        };
    }
    toast->Add(notification.Title, notification.Text);
}

// True promises a prompt that may appear only later, and done brings the answer. On false, done is
// not called. The first argument is not used.
bool StandInScreensView::ShowUpdatePrompt(int, std::function<void(bool update)> done) {
    if (!Update) return false;
    StartRoutine(UpdateRoutine(std::move(done)));
    return true;
}

engine::Routine StandInScreensView::UpdateRoutine(std::function<void(bool)> done) {
    // As the sign-in sheet does: after a consent form or an advertisement that is up, and after the
    // game's start has hidden every screen.
    auto free = engine::WaitWhile([this] {
        const GuiHost* host = GuiHost::Find();
        // Both conditions are checked together, so the prompt waits until they are clear at the
        // same moment. Without a host or its GameReady hook only the sheets count.
        return SheetUp() || (host && host->GameReady && !host->GameReady());
    });
    co_await free;
    if (StandInUpdateView* prompt = Update.Get()) {
        prompt->Ask(std::move(done));
    } else if (done) {
        // The prompt was there when the wait began but is gone now; this counts as a refusal, so
        // the caller still gets its answer.
        done(false);
    }
}

}  // namespace game

namespace game {

// False means that no page was shown and that closed will not be called, so the caller must not
// wait for it.
bool StandInScreensView::ShowStorePage(const std::string& address, std::function<void()> closed) {
    StandInStorePageView* page = StorePage.Get();
    if (!page) return false;
    page->Present(address, std::move(closed));
    return true;
}

}  // namespace game

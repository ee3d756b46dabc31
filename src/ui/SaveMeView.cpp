/*
 * Runs one save-me offer from the choice of buttons to the answer its caller gets. ShowRoutine
 * works out which ways are open, gives the buttons their handlers, counts down once the intro has
 * played, and then carries out the choice. The handlers only record a choice in a value shared
 * with the routine; advertisement, payment and pack dialog start after the countdown loop. Each
 * outcome goes through one shared OneAnswer, which outlives the routine as long as a callback
 * still holds it.
 */
#include "ui/SaveMeView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "engine/loop/Time.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "game/GameVars.h"
#include "game/SaveGame.h"
#include "progression/SaveMePacks.h"
#include "services/Purchaser.h"
#include "services/ServicesHost.h"
#include "ui/BuySaveMePackView.h"
#include "ui/Gui.h"
#include "ui/GuiViews.h"

namespace game {

namespace {

// The cast comes before the division so that a fraction of a second is kept: 6.5 s would become 6
// in whole numbers.
constexpr double OfferSeconds =
    static_cast<double>(GameVars::SaveMeMaxDuration.Ticks()) / engine::TimeSpan::TicksPerSecond;

// The engine's real clock: monotonic, so a change of the wall clock neither stalls nor skips the
// countdown, and slow motion does not stretch it.
double Now() {
    return engine::Time::RealtimeSinceStartup();
}

// The caller's two callbacks, of which the first call decides and every later one is dropped.
class OneAnswer {
public:
    OneAnswer(std::function<void()> saved, std::function<void()> notSaved)
        : onSaved(std::move(saved)), onNotSaved(std::move(notSaved)) {}

    void Saved() { Answer(onSaved); }
    void NotSaved() { Answer(onNotSaved); }

private:
    // The chosen callback is moved out first because clearing both members would empty it too.
    // Clearing them releases whatever the callbacks hold. The call comes last, with answered
    // already set, so a callback that leads back here is dropped.
    void Answer(std::function<void()>& which) {
        if (answered) return;
        answered = true;
        std::function<void()> call = std::move(which);
        onSaved = nullptr;
        onNotSaved = nullptr;
        if (call) call();
    }

    bool answered = false;
    std::function<void()> onSaved;
    std::function<void()> onNotSaved;
};

// Switches the button's whole object, where ClearClick leaves the button on screen and takes only
// its action.
void SetActive(const engine::Ref<SaveMeButton>& button, bool value) {
    if (SaveMeButton* b = button.Get()) b->Owner().SetActive(value);
}

void ClearClick(GuiButton* button) {
    if (button) button->Click = nullptr;
}

}  // namespace

int SaveMeView::SaveMeCost() {
    const int count = SaveGame::Instance().SaveMeCount();
    // Past 2^30 the price no longer fits: it stays at the largest int.
    if (count > 30) return INT_MAX;
    // The price doubles with the count: 0 gives 1, 3 gives 8, and 30 gives 1073741824, the last
    // power of two that an int holds. A count of 4 gives 16, which is lowered to 15; the next
    // price is 32 again.
    const int cost = 1 << count;
    return cost == 16 ? 15 : cost;
}

// True does not mean that the hearts suffice: a pack on sale is enough. ShowRoutine therefore
// compares hearts and cost again before it takes a payment.
bool SaveMeView::CanSaveWithCoins() const {
    if (SaveGame::Instance().SaveMeCoins() >= SaveMeCost()) return true;
    // Without packs only the hearts on hand count.
    const std::vector<SaveMePack>& packs = SaveMePacks::List();
    return !packs.empty() && Purchaser::Instance().CanBuyProduct(packs.front().ProductId());
}

bool SaveMeView::CanSaveWithAds() const {
    return ServicesHost::Instance().RewardedVideoReady();
}

// The tutorial is checked only here. ShowRoutine does not ask for it, so a caller has to ask
// CanSave first.
bool SaveMeView::CanSave() const {
    return SaveGame::Instance().TutorialComplete() && (CanSaveWithCoins() || CanSaveWithAds());
}

void SaveMeView::ResetButtons() {
    ClearClick(DismissButton.Get());
    ClearClick(SaveMeLeft.Get());
    ClearClick(SaveMeRight.Get());
    ClearClick(SaveMeCenter.Get());
}

std::string SaveMeView::CountdownText(double remaining) {
    const double seconds = std::ceil(remaining);
    // With 3.2 s left the seconds round up to 4 and the text stays empty; 3.0 and 2.4 both give
    // "3", and 0.1 gives "1". Written as a negation, the test also returns the empty text for a
    // value that is not a number.
    if (!(seconds <= CountdownShownFrom)) return {};
    return std::to_string(static_cast<int>(std::max(0.0, seconds)));
}

void SaveMeView::SetTimerFill(float share) {
    if (engine::Renderer* timer = Timer.Get()) timer->GetMaterial().SetFloat("_CutVal", share);
}

bool SaveMeView::OnMenuButton() {
    return ClickOnBack(DismissButton.Get());
}

// The cost and the open ways are read once, at the start, so the price on the button is the price
// paid even if the saved state changes during the offer.
engine::Routine SaveMeView::ShowRoutine(std::function<void()> onSaved, std::function<void()> onNotSaved) {
    auto answer = std::make_shared<OneAnswer>(std::move(onSaved), std::move(onNotSaved));
    const std::function<void()> saved = [answer] { answer->Saved(); };
    const std::function<void()> notSaved = [answer] { answer->NotSaved(); };

    const int cost = SaveMeCost();
    const bool withCoins = CanSaveWithCoins();
    const bool withAds = CanSaveWithAds();
    SaveMeButton* adButton = nullptr;
    SaveMeButton* heartsButton = nullptr;
    if (withAds && withCoins) {
        adButton = SaveMeLeft.Get();
        heartsButton = SaveMeRight.Get();
    } else if (withAds) {
        adButton = SaveMeCenter.Get();
    } else if (withCoins) {
        heartsButton = SaveMeCenter.Get();
    }
    // With no way open the caller is told at once and the view is never shown.
    if (!adButton && !heartsButton) {
        notSaved();
        co_return;
    }

    const bool pair = withAds && withCoins;
    SetActive(SaveMeLeft, pair);
    SetActive(SaveMeRight, pair);
    SetActive(SaveMeCenter, !pair);
    if (LocalizedText* coins = SaveMeCoinsText.Get())
        coins->SetText(std::to_string(SaveGame::Instance().SaveMeCoins()));
    if (engine::Object* container = SaveMeCoinsContainer.Get()) container->SetActive(withCoins);
    if (LocalizedText* timer = TimerText.Get()) timer->SetText("");

    // Local to this offer, so that a press meant for an earlier one cannot decide it.
    auto choice = std::make_shared<ActionType>(ActionType::Wait);
    // Makes the handler for one button. The first press disarms the buttons and fills the empty
    // choice; a choice already made is not overwritten.
    auto choose = [this, choice](ActionType value) {
        return [this, choice, value] {
            ResetButtons();
            if (*choice == ActionType::Wait) *choice = value;
        };
    };
    if (adButton) {
        adButton->ConfigureAd();
        adButton->Click = choose(ActionType::SaveMeWithAd);
    }
    if (heartsButton) {
        heartsButton->ConfigureHearts(cost);
        heartsButton->Click = choose(ActionType::SaveMe);
    }
    if (GuiButton* dismiss = DismissButton.Get()) dismiss->Click = choose(ActionType::Dismiss);

    ShowAnimated();
    // The advertisement button gets the focus when there is one, else the hearts button; the check
    // above has made sure that one of them exists.
    if (Gui::HasInstance())
        Gui::Instance().UpdateFocus(adButton ? static_cast<GuiView*>(adButton) : heartsButton, true);
    SetTimerFill(1);

    // The countdown starts after the intro, so the intro takes nothing from the player's time. The
    // buttons already work during it, and a press then makes the loop below end before its first
    // step.
    while (IsPlayingSequence(std::string(IntroSequence)))
        co_await engine::NextFrame{};

    // A press handled earlier in the frame that ends the countdown still counts.
    const double end = Now() + OfferSeconds;
    while (*choice == ActionType::Wait) {
        const double remaining = end - Now();
        if (!(remaining > 0)) break;
        if (LocalizedText* timer = TimerText.Get()) timer->SetText(CountdownText(remaining));
        // The ring shows the share left: 4.5 s of 6 s gives 0.75.
        SetTimerFill(static_cast<float>(remaining / OfferSeconds));
        co_await engine::NextFrame{};
    }
    // Nothing pressed from here on is taken.
    ResetButtons();
    // Only an offer whose time is up shows zero; after an earlier press the ring and the text stay
    // where they stood.
    if (Now() >= end) {
        if (LocalizedText* timer = TimerText.Get()) timer->SetText("0");
        SetTimerFill(0);
    }

    SaveGame& save = SaveGame::Instance();
    // Takes the cost from the hearts held at this moment, which include those of a pack just
    // bought, and saves before the caller is told, so the run goes on with the payment already
    // recorded.
    auto pay = [&save, cost, &saved] {
        save.SetSaveMeCoins(save.SaveMeCoins() - cost);
        save.Save();
        saved();
    };
    switch (*choice) {
        case ActionType::SaveMeWithAd:
            // The reward saves the character; a failure or an early close does not.
            ServicesHost::Instance().ShowRewardedVideo(saved, notSaved);
            break;
        case ActionType::SaveMe:
            // With 3 hearts and a cost of 4 the offer hides and the pack dialog runs to its end.
            // The second comparison then decides: 4 hearts or more pay, fewer give the not-saved
            // answer, as does a dialog that could not be opened.
            if (save.SaveMeCoins() >= cost) {
                pay();
                break;
            }
            HideAnimated();
            if (BuySaveMePackView* packs = Gui::Views ? Gui::Views->BuySaveMePackView.Get() : nullptr) {
                engine::RoutineHandle dialog = packs->StartRoutine(packs->ShowRoutine());
                co_await dialog;
            }
            if (save.SaveMeCoins() >= cost) {
                pay();
            } else {
                notSaved();
            }
            break;
        // Takes both the dismissal and a countdown that ran out, where the choice is still Wait.
        default:
            notSaved();
            break;
    }
    HideAnimated();
}

}  // namespace game

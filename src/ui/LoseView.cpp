#include "ui/LoseView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/GameFades.h"
#include "game/GameVars.h"
#include "game/SaveGame.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "services/ServicesHost.h"
#include "ui/GameCenterDisabledView.h"
#include "ui/Gui.h"
#include "ui/GuiHost.h"
#include "ui/GuiViews.h"
#include "ui/InGameStatsView.h"
#include "ui/SettingsView.h"
#include "ui/WarningDialog.h"

namespace game {

namespace {

const std::string CoinSprite = "<sprite=0>";

// Tampered or long-grown totals stop at the largest int instead of wrapping.
using engine::Mathf::SaturatingAdd;

InGameStatsView* Stats() {
    return Gui::Views ? Gui::Views->InGameStatsView.Get() : nullptr;
}

Digger* Player() {
    return DiggerHost::Player();
}

void ShowOrPassAds() {
    const ServicesHost& services = ServicesHost::Instance();
    if (services.Ads.ShowOrPassAdsIfCan) services.Ads.ShowOrPassAdsIfCan();
}

}  // namespace

int LoseView::CurrentPrizeCoins() {
    const int count = SaveGame::Instance().PrizeCount();
    // Past the table, and for a count that cannot be, the first goal again.
    if (count < 0 || static_cast<size_t>(count) >= GameVars::PrizeCoins.size())
        return GameVars::PrizeCoins[0];
    return GameVars::PrizeCoins[static_cast<size_t>(count)];
}

void LoseView::OnStarted() {
    GuiView::OnStarted();
    HavePrize = false;
    engine::Ref<LoseView> self = this;
    if (GuiButton* b = RestartButton.Get())
        b->Click = [self] {
            if (self) self->HideAnimated();
            GuiHost::Do(&GuiHost::Restart);
        };
    if (GuiButton* b = CompleteButton.Get()) {
        b->Owner().SetActive(false);
        b->Click = [self] {
            if (self) self->CollectPrize();
        };
    }
    if (GuiButton* b = LeaderboardButton.Get())
        b->Click = [] {
            if (const ServicesHost& services = ServicesHost::Instance(); services.Games.ShowLeaderboard) {
                services.Games.ShowLeaderboard([] {});  // no follow-up
            } else if (Gui::Views && Gui::Views->GameCenterDisabled) {
                // Without game services the player is told so instead of a button that does nothing.
                Gui::Views->GameCenterDisabled->ShowAnimated();
            }
        };
}

void LoseView::OnTick() {
    GuiView::OnTick();
    WarningDialog::GiveWay(*this, WasVisible, true);
}

void LoseView::ShowAnimated() {
    if (loseRoutine.IsRunning()) {
        // A second count beside the first would count the run twice: bring the screen back instead.
        if (Hiding()) StopCurrentSequence();
        Show();
        if (HasSequence(std::string(IntroSequence))) Play(std::string(IntroSequence));
        if (GuiButton* b = defaultButton.Get(); b && Gui::HasInstance()) Gui::Instance().UpdateFocus(b, true);
        return;
    }
    // A prize is offered only by the count that finds the jar full.
    HavePrize = false;
    if (GuiButton* b = CompleteButton.Get()) b->Owner().SetActive(false);
    if (LocalizedText* t = CoinsPerLevel.Get()) t->SetText("+ 0" + CoinSprite);
    ApplyBoundingBox();
    UpdatePrizeCounter();
    UpdateBestScoreText();
    SetScoreText(0);
    loseRoutine = StartRoutine(LoseRoutine());
    if (engine::AudioSource* audio = JarLoopAudio.Get()) {
        audio->Stop();
        audio->SetVolume(1);
    }
}

engine::Routine LoseView::LoseRoutine() {
    for (const engine::Ref<engine::Object>& o :
         {Buttons, BestContainer, NewBestContainer, MultiplierContainer}) {
        if (engine::Object* object = o.Get()) object->SetActive(false);
    }
    if (Hiding()) StopCurrentSequence();
    Show();
    if (GuiButton* b = SkipButton.Get()) b->Owner().SetActive(true);
    SetDefaultButton(SkipButton.Get());

    co_await PlayInRoutine(std::string(IntroSequence));

    if (LocalizedText* t = ScoreText.Get()) t->SetText("0");
    skip = false;
    engine::Ref<LoseView> self = this;
    if (GuiButton* b = SkipButton.Get())
        b->Click = [self] {
            if (self) self->skip = true;
        };

    SaveGame& save = SaveGame::Instance();
    Digger* player = Player();
    const int coins = player ? player->Coins : 0;
    const int metres = save.ScoreMeters();

    // A run that ended above the first metre counts nothing.
    if (metres >= 1) {
        // The day's counts for the daily tasks.
        save.SetDailyFirefliesCount(SaturatingAdd(save.DailyFirefliesCount(), coins));
        // The best depth of the window, not the last run's.
        save.SetDailyMetersCount(std::max(save.DailyMetersCount(), metres));
        if (InGameStatsView* stats = Stats(); stats && !stats->Visible()) stats->ShowAnimated();
        if (LocalizedText* t = CoinsPerLevel.Get()) t->SetText("+ " + std::to_string(coins) + CoinSprite);
        // The coins leave the character and enter the jar at one moment, so no stop in between can
        // lose them; the jar is drawn with them once the stream has had its head start.
        if (coins != 0) {
            if (player) player->Coins = 0;
            save.SetPrizeCoins(SaturatingAdd(save.PrizeCoins(), coins));
        }

        if (engine::ParticleSystem* flow = FlowFireflies.Get()) {
            const float depth = engine::Mathf::Clamp01(static_cast<float>(metres) / MaxFlowMeters);
            flow->RateOverTime = MinFlowRate + depth * (MaxFlowRate - MinFlowRate);
        }
        StopSingle(FillSequence);
        PlaySingle(FillSequence);
        co_await engine::WaitForRealSeconds(CoinFlowWait);

        UpdatePrizeCounter();
        SetScoreText(metres);
        save.SetScoreMeters(0);
        if (InGameStatsView* stats = Stats(); stats && stats->Visible()) stats->HideAnimated();

        while (IsPlayingSingle(FillSequence) && !skip)
            co_await engine::NextFrame{};
        if (skip) GoToLastFrameSingle(FillSequence);
    }

    bool newBest = false;
    if (metres > save.BestScore()) {
        save.SetBestScore(metres);
        UpdateBestScoreText();
        const ServicesHost& services = ServicesHost::Instance();
        if (services.Games.PostScore) services.Games.PostScore(save.BestScore());
        if (services.Games.NotifyScore) services.Games.NotifyScore(save.BestScore());
        newBest = true;
    }

    HavePrize = save.PrizeCoins() >= CurrentPrizeCoins();
    // Nothing is left to skip.
    if (GuiButton* b = SkipButton.Get()) b->Owner().SetActive(false);
    if (!HavePrize) {
        ShowScoreAndButtons(newBest);
        co_return;
    }
    Play(CompleteLoopSequence);
    SetDefaultButton(CompleteButton.Get());
    // The jar keeps its coins until the prize is paid.
    if (GuiButton* b = CompleteButton.Get()) b->Owner().SetActive(true);
}

void LoseView::ShowScoreAndButtons(bool newBest) {
    SetDefaultButton(RestartButton.Get());
    if (engine::Object* o = Buttons.Get()) o->SetActive(true);
    if (engine::Object* o = BestContainer.Get()) o->SetActive(!newBest);
    if (engine::Object* o = NewBestContainer.Get()) o->SetActive(newBest);
    Play(newBest ? ShowBestScoreSequence : ShowScoreSequence);
    ShowOrPassAds();
}

void LoseView::CollectPrize() {
    // Paid once: the button goes away with the payment.
    if (!HavePrize) return;
    HavePrize = false;
    SetTouchEnabled(false);
    if (GuiButton* b = CompleteButton.Get()) b->Owner().SetActive(false);
    StartRoutine(GameFades::FadeAudio(JarLoopAudio, 0, JarFadeSeconds));

    engine::Ref<LoseView> self = this;
    Play(PrizeCompleteSequence, [self] {
        ShowOrPassAds();
        if (!self) return;
        self->Hide();
        if (GuiButton* restart = self->RestartButton.Get(); restart && restart->Click) restart->Click();
    });

    SaveGame& save = SaveGame::Instance();
    const int prize = CurrentPrizeCoins();
    save.SetPrizeCoins(0);
    save.SetPrizeCount(SaturatingAdd(save.PrizeCount(), 1));
    save.SetPlayerCoins(SaturatingAdd(save.PlayerCoins(), prize));
    save.Save(false);
}

bool LoseView::OnMenuButton() {
    return ClickOnBack(TouchEnabled() ? defaultButton.Get() : nullptr);
}

void LoseView::UpdatePrizeCounter() {
    SaveGame& save = SaveGame::Instance();
    const int coins = save.PrizeCoins();
    const double fill = static_cast<double>(coins) / CurrentPrizeCoins();

    if (engine::LegacyAnimation* jar = PrizeFillAnimation.Get()) {
        if (engine::ClipRef clip = jar->GetClip(PrizeFillClip)) {
            const double empty = 1 - std::clamp(fill, 0.0, 1.0);
            jar->Sample(PrizeFillClip, static_cast<float>(empty * clip->Length()));
        }
    }

    int percent = 0;
    if (LocalizedText* text = PrizePercentage.Get()) {
        // Halves to even; a jar short of its goal never reads 100.
        // (The goals are large, so any int total stays far inside the range of an int here.)
        const int r = static_cast<int>(std::nearbyint(fill * 100));
        percent = std::min(r, 100);
        if (r >= 100 && coins < CurrentPrizeCoins()) percent = 99;
        text->SetText(std::to_string(percent) + "%");
    }

    if (engine::ParticleSystem* bottle = BottleFireflies.Get()) {
        bottle->RateOverTime = static_cast<float>(std::max(percent / 2, 0));
        bottle->StartSize = FireflySize.Evaluate(static_cast<float>(fill));
    }
}

void LoseView::UpdateBestScoreText() {
    if (LocalizedText* t = BestScoreText.Get())
        t->SetText(std::to_string(SaveGame::Instance().BestScore()) + " m");
}

void LoseView::SetScoreText(int value) {
    if (LocalizedText* t = ScoreText.Get()) t->SetText((value > 0 ? "+" : "") + std::to_string(value) + " m");
}

void LoseView::UpdateScoreText() {
    SetScoreText(scoreCoins);
}

void LoseView::SetDefaultButton(GuiButton* button) {
    defaultButton = button;
    if (button && Gui::HasInstance()) Gui::Instance().UpdateFocus(button, true);
}

}  // namespace game

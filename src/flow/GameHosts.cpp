// The game object's side of the hosts: the questions the lower parts of the game ask it, answered
// from its own state and from the screens, and the calls they make on it.

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "flow/Game.h"
#include "game/GameCamera.h"
#include "game/GameVars.h"
#include "objects/Chicken.h"
#include "objects/Enemy.h"
#include "objects/StoreCube.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "player/ItemDef.h"
#include "progression/DailyTaskManager.h"
#include "progression/Gift.h"
#include "progression/GiftManager.h"
#include "progression/LocalNotifications.h"
#include "progression/MissionManager.h"
#include "progression/SaveMePacks.h"
#include "progression/TutorialHost.h"
#include "services/AchievementManager.h"
#include "services/Purchaser.h"
#include "services/ServicesHost.h"
#include "ui/ConsentErrorView.h"
#include "ui/Gui.h"
#include "ui/GuiHost.h"
#include "ui/GuiView.h"
#include "ui/GuiViews.h"
#include "ui/InGameMissionCompleteView.h"
#include "ui/InGameStoreItemView.h"
#include "ui/ItemGetView.h"
#include "ui/LoseMissionsView.h"
#include "ui/LoseView.h"
#include "ui/PauseView.h"
#include "ui/RateUsView.h"
#include "ui/SaveMeView.h"
#include "ui/StartView.h"
#include "ui/StoreProcessingView.h"
#include "ui/WarningDialog.h"
#include "ui/WheelView.h"
#include "world/WorldHost.h"
#include "world/lights/LightsPostProcessor.h"

namespace game {

namespace {

// The lone co_return makes this a coroutine that ends without waiting, so a caller that expects a
// routine gets one even when there is no prompt to show.
engine::Routine NoRateUsPrompt() {
    co_return;
}

}  // namespace

// Tries the connected host, then one found in the scene, and last creates one, so the caller gets
// a usable reference in each case. A found host is not stored, so the search is repeated on the
// next call; one of the game's own is stored and is returned by the first test from then on.
WorldHost& Game::Host() {
    if (WorldHost* h = host.Get()) return *h;
    if (WorldHost* found = WorldHost::Find()) return *found;
    // Nobody put a host in the scene: the counters go on one of the game's own.
    WorldHost* own = Owner().AddComponent<WorldHost>();
    host = own;
    // A host made here has not passed through ConnectHosts, so its questions must be filled in
    // before it is handed out.
    FillWorldHost(*own);
    return *own;
}

// Hosts left null are skipped, and a null world host makes Host() fall back on its search. The
// progression hooks are overwritten here, so a test that wants its own must set them after this
// call. The camera comes last and is handed the character already bound, if there is one.
void Game::ConnectHosts(const Hosts& hosts) {
    host = hosts.World;
    diggerHost = hosts.Digger;
    if (hosts.World) FillWorldHost(*hosts.World);
    if (hosts.Digger) FillDiggerHost(*hosts.Digger);
    if (hosts.Tutorial) FillTutorialHost(*hosts.Tutorial);
    if (hosts.Gui) FillGuiHost(*hosts.Gui);
    FillProgressionHooks();
    FillServicesHost(ServicesHost::Instance().Game);
    Purchaser::Connect();
    HandCameraOver();
}

void Game::FillWorldHost(WorldHost& world) {
    // The lambdas that hold this Ref test it before use, so once the game object is gone they
    // answer null or false. They read the game's fields when called, not now, so a character,
    // chicken or customizer that appears later is seen without filling the host again.
    const engine::Ref<Game> self = this;
    world.GameCamera = [self]() -> engine::Camera* {
        // Two things can be missing, the rig and the camera it carries; either one gives null.
        const game::GameCamera* rig = self ? self->GameCamera.Get() : nullptr;
        return rig ? rig->Camera.Get() : nullptr;
    };
    world.Player = [self]() -> WorldObject* { return self ? self->Player() : nullptr; };
    world.Chicken = [self]() -> WorldObject* { return self ? self->Chicken.Get() : nullptr; };
    world.RunStarted = [self] { return self && self->RunStarted(); };
    // Tests the type, not identity with the bound player: any Digger passes, and null gives false
    // because dynamic_cast of null is null.
    world.IsPlayerCharacterTest = [](const WorldObject* wo) {
        return dynamic_cast<const Digger*>(wo) != nullptr;
    };
    world.LevelComplete = [this] { OnLevelComplete(); };
    world.SectionPlaced = [](engine::Object& section) { StoreCube::ChooseItemsIn(section); };
    world.NotifyBreak = [this](WorldObject& broken, const engine::Vector3& direction) {
        // The hook is looked up at the time of the break, so replacing it later takes effect
        // without touching the host.
        if (Hooks.NotifyBreak) Hooks.NotifyBreak(broken, direction);
    };
    world.GameReady = [self] { return self && self->Ready(); };
    world.LowPerformance = [self] { return self && self->LowPerformance; };
    world.Customizer = [self]() -> WorldCustomizer* {
        return self ? self->CurrentCustomizer.Get() : nullptr;
    };
    world.PostProcessor = [self]() -> game::LightsPostProcessor* {
        return self ? self->LightsPostProcessor.Get() : nullptr;
    };
    // Gives the address of the game's own event, so listeners added through the host hear what
    // MakeNoise reports there.
    world.NoiseEvent = [self]() -> engine::Event<const Noise&>* { return self ? &self->OnNoise : nullptr; };
    world.UpdateProgress = [self](MissionType type) {
        if (self) self->ReportProgress(type);
    };
    // The instance is tested before it is used, and the views must exist as well, since a question
    // about a view reads a missing one as not visible.
    world.GuiReady = [] { return Gui::HasInstance() && Gui::Instance().Ready() && Gui::Views; };
    world.LoadingViewVisible = [] {
        const GuiView* v = Gui::Views ? Gui::Views->LoadingView.Get() : nullptr;
        // Visible alone is asked here, so a loading view that is still hiding counts as visible,
        // unlike in the game's own full-screen test.
        return v && v->Visible();
    };
    world.ShowLoadingView = [] {
        if (GuiView* v = Gui::Views ? Gui::Views->LoadingView.Get() : nullptr) v->ShowAnimated();
    };
    world.HideLoadingView = [] {
        if (GuiView* v = Gui::Views ? Gui::Views->LoadingView.Get() : nullptr) v->HideAnimated();
    };
    world.PauseViewVisible = [] {
        const GuiView* v = Gui::Views ? Gui::Views->PauseView.Get() : nullptr;
        return v && v->Visible();
    };
}

// Answers the character's questions and carries out its calls. Views are fetched afresh inside
// each lambda, because the GUI may not exist yet when the host is filled, and a missing view turns
// the call into nothing or a plain negative answer.
void Game::FillDiggerHost(DiggerHost& digger) {
    digger.MakeNoise = [this](const engine::Vector3& position) { MakeNoise(Noise(position)); };
    digger.Combo = [this] { return Combo; };
    digger.LastKilledTime = [this] { return lastKilledTime; };
    digger.UpdateProgress = [this](MissionType type) { ReportProgress(type); };
    digger.MissionProgress = [this](int mission) -> std::optional<int> {
        // No hook and no current mission set both come out as no value, which the character can
        // tell apart from a progress of 0.
        if (!Hooks.MissionProgress) return std::nullopt;
        return Hooks.MissionProgress(mission);
    };
    // Builds a new list on every call, in the order of Items. An empty Ref comes through as a null
    // pointer, so the positions match those in Items.
    digger.Items = [this] {
        std::vector<ItemDef*> items;
        for (const auto& item : Items) {
            items.push_back(item.Get());
        }
        return items;
    };
    digger.ActivateItem = [this](Digger& d, const std::string& name) {
        // An unknown name activates nothing; GetItem has already reported the error.
        if (ItemDef* item = GetItem(name)) item->Activate(&d);
    };
    digger.CharacterDown = [this] {
        // Arguments are time scale, pitch and length: time drops to 0.1 of its speed and the pitch
        // to 0.8. CharacterRevived brings both back to 1.
        StartRoutine(FadeTime(0.1f, 0.8f, 0.01f));
        if (const game::GameCamera* rig = GameCamera.Get()) {
            if (engine::ParticleSystem* flash = rig->ScreenFlash.Get()) {
                // The burst comes from the character, wherever the camera frames it.
                if (const Digger* d = Player()) {
                    const engine::Vector3 at = d->Owner().Position();
                    engine::Object& o = flash->Owner();
                    // Only x and y are taken from the character; the flash keeps its own z, and so
                    // its depth in front of the camera's view.
                    o.SetPosition({at.x, at.y, o.Position().z});
                }
                flash->Play();
            }
        }
        HideInGameButtons();
    };
    // Either starts the continue offer and returns its routine, or refuses it at once. On refusal
    // onNotSaved runs before this returns and the handle is empty, so the caller must be ready for
    // the answer before it has a handle.
    digger.OfferContinue = [this](std::function<void()> onSaved,
                                  std::function<void()> onNotSaved) -> engine::RoutineHandle {
        SaveMeView* offer = Gui::Views ? Gui::Views->SaveMeView.Get() : nullptr;
        // The count is compared before it is raised. With a limit of 2, for example, offers are
        // made at 0, 1 and 2, so three after launch; a restart sets the count to 1, which leaves
        // two.
        if (!offer || CountDied > GameVars::SaveMeOfferMaxCountDied) {
            if (onNotSaved) onNotSaved();
            return {};
        }
        CountDied += 1;
        // The offer runs on its own view, so it finishes its screen even if the character goes.
        return offer->StartRoutine(offer->ShowRoutine(std::move(onSaved), std::move(onNotSaved)));
    };
    digger.CharacterRevived = [this] {
        // On the game object: the fade outlives the character should it be replaced meanwhile.
        StartRoutine(FadeTime(1, 1, 0.1f));
        ShowInGameButtons();
    };
    // Ends a lost run: the current character is made one the player owns before a restart could
    // load it, and the time fade is undone.
    digger.RunLost = [this] {
        FixCurrentCharacter();
        ResetFadeTime();
        // Silences the world at once, without a fade. OnTick does not raise it again while the
        // coverage stays the same, since it acts on changes.
        if (AudioMixer) AudioMixer->SetFloat("worldVolume", -80);
    };
    // Returns whether an end screen was started; false means there is no lose view, and the
    // character then has to go on without one.
    digger.ShowEndOfRun = [] {
        LoseView* lose = Gui::Views ? Gui::Views->LoseView.Get() : nullptr;
        if (!lose) return false;
        if (InGameStoreItemView* store = Gui::Views->InGameStoreItemView.Get()) store->HideAnimated();
        // Missions completed in the run are reviewed first; its next button brings the prize jar.
        if (LoseMissionsView* review = Gui::Views->LoseMissionsView.Get(); review && review->ShouldShow()) {
            // The review can last a while, so the callback holds a Ref and checks it instead of
            // trusting a raw pointer to the lose view.
            const engine::Ref<LoseView> jar = lose;
            review->StartRoutine(review->ShowAnimatedRoutine([jar] {
                if (LoseView* l = jar.Get()) l->ShowAnimated();
            }));
            return true;
        }
        lose->ShowAnimated();
        return true;
    };
    digger.Restart = [this] { Restart(); };
    digger.ActivateChicken = [this] { ActivateChicken(); };
    // The host knows enemies as plain world objects, hence the cast; an object that is not an
    // Enemy reaches DiggerKilledEnemy as null.
    digger.KilledEnemy = [this](WorldObject& enemy) { DiggerKilledEnemy(dynamic_cast<Enemy*>(&enemy)); };
    digger.CountLevelKill = [this] { LevelKillCount += 1; };
    digger.FadeTime = [this](float timeScale, float pitch, float length) {
        // Started on the game object, so the fade does not depend on the character that asked for
        // it.
        StartRoutine(FadeTime(timeScale, pitch, length));
    };
    digger.IsOverGui = [](engine::Vector2 p) {
        // The search takes a three-part position, so the screen point gets a z of 0. Without a GUI
        // nothing is covered.
        return Gui::HasInstance() && Gui::Instance().FindViewInPosition({p.x, p.y, 0}) != nullptr;
    };
    digger.RateUsVisible = [] {
        const GuiView* rateUs = Gui::Views ? Gui::Views->RateUs.Get() : nullptr;
        return rateUs && rateUs->Visible();
    };
    digger.StartPlayButtonVisible = [] {
        const StartView* start = Gui::Views ? Gui::Views->StartView.Get() : nullptr;
        return start && start->PlayButton && start->PlayButton->Visible();
    };
    digger.ReloadStartView = [] {
        if (StartView* start = Gui::Views ? Gui::Views->StartView.Get() : nullptr) start->Reload();
    };
    // The returned id is what StopListeningNoise needs later, so the caller has to keep it.
    digger.ListenNoise = [this](std::function<void(const Noise&)> listener) {
        return OnNoise.Add(std::move(listener));
    };
    // Holds a Ref because a listener may be taken off after the game object has gone; the event
    // went with it, so there is nothing left to remove.
    digger.StopListeningNoise = [self = engine::Ref<Game>(this)](engine::ListenerId id) {
        if (Game* game = self.Get()) game->OnNoise.Remove(id);
    };
    digger.ShakeCamera = [this](float multiplier) {
        if (game::GameCamera* rig = GameCamera.Get()) rig->Shake(multiplier);
    };
    digger.NotifyEscape = [this](bool withChicken) {
        if (Hooks.NotifyEscape) Hooks.NotifyEscape(withChicken);
    };
    digger.ShowFortuneWheel = [] {
        if (WheelView* wheel = Gui::Views ? Gui::Views->WheelView.Get() : nullptr) wheel->ShowAnimated();
    };
    digger.GetItem = [this](const std::string& name) { return GetItem(name); };
    digger.ShowStoreCard = [](WorldObject* store) {
        InGameStoreItemView* card = Gui::Views ? Gui::Views->InGameStoreItemView.Get() : nullptr;
        // A card that is already visible is left alone, so repeated calls do not restart its
        // animation.
        if (card && !card->Visible()) card->ShowAnimated(dynamic_cast<StoreCube*>(store));
    };
    digger.HideStoreCard = [](WorldObject* store) {
        if (InGameStoreItemView* card = Gui::Views ? Gui::Views->InGameStoreItemView.Get() : nullptr)
            card->HideAnimated(dynamic_cast<StoreCube*>(store));
    };
    digger.ShowItemGet = [](const std::string& item) {
        if (ItemGetView* view = Gui::Views ? Gui::Views->ItemGet.Get() : nullptr) view->ShowAnimated(item);
    };
    digger.CanShowAd = [this] { return CanShowAd(); };
    digger.ChooseGift = [](const engine::DateTime& now) {
        // Without a gift manager the name is empty, so an empty string has to be read as no gift.
        return GiftManager::HasInstance() ? GiftManager::Instance().Choose(now).Name : std::string();
    };
    // A gift is built for this one call, always of the item type, and nothing keeps it afterwards.
    digger.RedeemGift = [](const std::string& item) { Gift{GiftType::Item, item}.Redeem(); };
}

// Gives the tutorial the game's run controls and its own view. The view is looked up on every
// call, so the tutorial may be connected before the GUI has made it.
void Game::FillTutorialHost(TutorialHost& tutorial) {
    tutorial.GameReady = [this] { return Ready(); };
    tutorial.ShowInGameButtons = [this] { ShowInGameButtons(); };
    tutorial.ShowView = [] {
        if (GuiView* view = Gui::Views ? Gui::Views->TutorialView.Get() : nullptr) view->ShowAnimated();
    };
    tutorial.HideView = [] {
        if (GuiView* view = Gui::Views ? Gui::Views->TutorialView.Get() : nullptr) view->HideAnimated();
    };
    tutorial.PlayHint = [](const std::string& hint) {
        if (GuiView* view = Gui::Views ? Gui::Views->TutorialView.Get() : nullptr) view->Play(hint);
    };
    tutorial.PlayingHint = [](const std::string& hint) {
        const GuiView* view = Gui::Views ? Gui::Views->TutorialView.Get() : nullptr;
        // A missing view reads as not playing, so code that waits for a hint to end is not held up
        // by it.
        return view && view->IsPlayingSequence(hint);
    };
    tutorial.StopHint = [] {
        if (GuiView* view = Gui::Views ? Gui::Views->TutorialView.Get() : nullptr)
            view->StopCurrentSequence();
    };
    tutorial.ShowMissionCompleted = [](MissionStatus& status) {
        if (InGameMissionCompleteView* banner =
                Gui::Views ? Gui::Views->InGameMissionCompleteView.Get() : nullptr)
            banner->ShowMissionCompleted(status);
    };
    tutorial.StartRun = [this] { StartRunDefault(); };
    tutorial.UseIAPs = &Purchaser::UseIAPs;
    tutorial.RescheduleNotifications = [] {
        if (LocalNotifications::HasInstance()) LocalNotifications::Instance().ReScheduleAll();
    };
}

// Points the hooks at the managers of progression. The managers are looked up when a hook runs, so
// the hooks can be set before any of them exists, and a call made without its manager does nothing
// or gives no value.
void Game::FillProgressionHooks() {
    // Static, so the hooks below can use it without capturing it, even after this method has
    // returned.
    static constexpr auto Missions = [] {
        return MissionManager::HasInstance() ? MissionManager::GetInstance() : nullptr;
    };
    // Null either because there is no mission manager or because it has no current set; the hooks
    // treat both alike.
    static constexpr auto CurrentSet = []() -> MissionSet* {
        MissionManager* missions = Missions();
        return missions ? missions->CurrentMissionSet() : nullptr;
    };
    Hooks.UpdateProgress = [](MissionType type) {
        if (MissionManager* missions = Missions()) missions->UpdateProgress(type);
    };
    Hooks.CheckLevelUpdate = [] {
        if (MissionManager* missions = Missions()) missions->CheckLevelUpdate();
    };
    Hooks.SetMissionProgress = [](int mission, int progress) {
        if (MissionSet* set = CurrentSet()) set->SetMissionProgress(mission, progress);
    };
    Hooks.MissionProgress = [](int mission) -> std::optional<int> {
        const MissionSet* set = CurrentSet();
        // No set gives no value rather than 0, which would read as a mission that has not been
        // started.
        if (!set) return std::nullopt;
        return set->GetMissionProgress(mission);
    };
    Hooks.NotifyBreak = [](WorldObject& broken, const engine::Vector3& direction) {
        if (MissionManager* missions = Missions()) missions->NotifyBreak(broken, direction);
    };
    Hooks.ResetDailyTasks = &DailyTaskManager::ResetDailyTasks;
    Hooks.NotifyEscape = [](bool withChicken) {
        if (!AchievementManager::HasInstance()) return;
        AchievementManager& achievements = AchievementManager::Instance();
        if (withChicken) {
            achievements.NotifyEscapeRuravWithChicken();
        } else {
            achievements.NotifyEscapeRurav();
        }
    };
    Hooks.RefreshGifts = [] {
        if (GiftManager::HasInstance()) GiftManager::Instance().Refresh();
    };
    Hooks.GiftNeverScheduled = &GiftManager::NeverScheduled;
    Hooks.ScheduleGift = &GiftManager::Schedule;
    // The view must exist before the prompt's own rule is asked, so the prompt is not promised
    // when there is nothing to show it.
    Hooks.RateUsShouldShow = [] { return Gui::Views && Gui::Views->RateUs && RateUsView::ShouldShow(); };
    Hooks.RateUsShowRoutine = [] {
        RateUsView* prompt = Gui::Views ? Gui::Views->RateUs.Get() : nullptr;
        // Returns a routine in both cases, so the caller can run the result without testing it;
        // without a view it ends straight away.
        return prompt ? prompt->ShowRoutine() : NoRateUsPrompt();
    };
}

// Mostly forwards the screens' buttons to the game's own methods, so a run started from a screen
// takes the same path as one started by the tutorial.
void Game::FillGuiHost(GuiHost& gui) {
    gui.GameReady = [this] { return Ready(); };
    gui.StartRun = [this] { StartRunDefault(); };
    gui.Restart = [this] { Restart(); };
    gui.ShowInGameButtons = [this] { ShowInGameButtons(); };
    gui.HideInGameButtons = [this] { HideInGameButtons(); };
    gui.UpdateMusicAndSFX = [this] { UpdateMusicAndSFX(); };
    gui.GetItem = [this](const std::string& name) { return GetItem(name); };
    gui.ActivateChicken = [this] { ActivateChicken(); };
    gui.ResetFadeTime = [this] { ResetFadeTime(); };
    // Passing a name picks the overload that saves the choice and restarts, not the routine that
    // binds the saved character.
    gui.LoadCharacter = [this](const std::string& name) { LoadCharacter(name); };
    gui.ScheduleRateUs = [this](engine::TimeSpan fromNow) { ScheduleRateUs(fromNow); };
    gui.GameCamera = [this]() -> engine::Camera* {
        const game::GameCamera* rig = GameCamera.Get();
        return rig ? rig->Camera.Get() : nullptr;
    };
}

// Gives the outside services their way back into the game. Those that need the game object hold a
// Ref and do without it once it is gone; the others go through the GUI and check for it
// themselves.
void Game::FillServicesHost(ServicesHost::GameParts& parts) {
    const engine::Ref<Game> self = this;
    parts.CountWatchedAd = [self] {
        // Reads the daily count and stores one more, so 2 becomes 3. The count reads 0 once the
        // daily window has expired, so the first ad after that stores 1.
        if (self) self->SetCountWatchedAd(self->CountWatchedAd() + 1);
    };
    parts.ShowWarningBeforeBanAd = [] {
        if (WarningDialog* dialog = Gui::Views ? Gui::Views->WarningDialog.Get() : nullptr)
            dialog->ShowWarningBeforeBanAd();
    };
    parts.ShowBanAd = [] {
        if (WarningDialog* dialog = Gui::Views ? Gui::Views->WarningDialog.Get() : nullptr)
            dialog->ShowBanAd();
    };
    parts.ShowConsentError = [](const std::string& message) {
        if (ConsentErrorView* popup = Gui::Views ? Gui::Views->ConsentError.Get() : nullptr)
            popup->ShowMessage(message);
    };
    parts.SetPrivacyButtonInteractable = [](bool interactable) {
        if (ConsentErrorView* popup = Gui::Views ? Gui::Views->ConsentError.Get() : nullptr)
            popup->SetPrivacyButtonInteractable(interactable);
    };
    // Stricter than the dialogs above: the GUI must also be ready, or the store overlay is treated
    // as missing.
    static constexpr auto StoreOverlay = []() -> StoreProcessingView* {
        if (!Gui::HasInstance() || !Gui::Instance().Ready() || !Gui::Views) return nullptr;
        return Gui::Views->StoreProcessing.Get();
    };
    parts.ShowStoreProcessing = [] {
        if (StoreProcessingView* overlay = StoreOverlay()) overlay->ShowAnimated();
    };
    parts.ShowStoreError = [] {
        if (StoreProcessingView* overlay = StoreOverlay()) overlay->ShowError();
    };
    parts.HideStoreProcessing = [] {
        // The visibility test keeps the hide animation from playing on an overlay that was never
        // shown.
        if (StoreProcessingView* overlay = StoreOverlay(); overlay && overlay->Visible())
            overlay->HideAnimated();
    };
    // Copies the product id and size out of each pack, so the services need not know the type
    // SaveMePack.
    parts.HeartPacks = [] {
        std::vector<ServicesHost::GameParts::HeartPack> packs;
        for (const SaveMePack& pack : SaveMePacks::List())
            packs.push_back({pack.ProductId(), pack.Size});
        return packs;
    };
    parts.SetGuiEnabled = [](bool on) {
        if (Gui::HasInstance()) Gui::Instance().SetEnabled(on);
    };
    parts.GameReady = [self] { return self && self->Ready(); };
    parts.ReloadGame = [self] {
        // The screens are hidden before the reload begins. That happens even if the game object is
        // gone, in which case no scene is loaded.
        if (Gui::HasInstance()) Gui::Instance().HideAll();
        const engine::Scene* scene = self ? self->Owner().GetScene() : nullptr;
        if (scene) engine::Engine::Current().Scenes().LoadAsync(scene->Name(), engine::LoadSceneMode::Single);
    };
}

// Run whenever the character is bound or the hosts are connected. Without a rig it does nothing,
// so it has to run again once a rig is set.
void Game::HandCameraOver() {
    game::GameCamera* rig = GameCamera.Get();
    if (!rig) return;
    const engine::Ref<Game> self = this;
    // Uses the test that leaves out intros, so the camera goes on drawing the world until a
    // full-screen view has fully arrived.
    rig->Covered = [self] { return self && self->FullscreenView(); };
    if (Digger* digger = player.Get()) {
        rig->Target = &digger->Owner();
    } else {
        // Clearing the target keeps the camera from following a character that has been unbound.
        rig->Target.Reset();
    }
}

}  // namespace game

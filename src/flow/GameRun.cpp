/*
 * Starts a run, counts what happens in it and settles the missions at the end of each level. A
 * noise reaches StartRunDefault, which clears the per-run save data and swaps the start views for
 * the in-game ones. Kills feed a combo chain and LevelKillCount; OnLevelComplete judges that count
 * with the coins and surviving enemies, then zeroes all three. Mission results leave through
 * ReportProgress, which does nothing when its hook is unset.
 */
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "flow/Game.h"
#include "game/GameVars.h"
#include "game/SaveGame.h"
#include "objects/Chicken.h"
#include "objects/Enemy.h"
#include "player/Character.h"
#include "player/Characters.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "player/ItemDef.h"
#include "ui/ComboView.h"
#include "ui/Gui.h"
#include "ui/GuiViews.h"
#include "ui/InGameStatsView.h"
#include "ui/ItemsView.h"
#include "ui/MissionsView.h"
#include "ui/PauseButtonView.h"
#include "ui/StartView.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace game {

void Game::ReportProgress(MissionType type) const {
    if (Hooks.UpdateProgress) Hooks.UpdateProgress(type);
}

void Game::StartRunDefault() {
    // Every noise ends up here, so without this check each one would wipe the score and mission
    // progress of the run in play.
    if (runStarted) return;
    SaveGame& save = SaveGame::Instance();
    save.SetScoreMeters(0);
    SetRunStarted(true);
    // Items are saved under the name of their object, the same key that GetItem searches by.
    for (const auto& item : Items) {
        if (const ItemDef* def = item.Get()) save.SetItemActive(def->Owner().Name(), false);
    }
    save.SetSaveMeCount(0);
    save.SetDiggerBombs(0);
    save.SetMission1Progress(0);
    save.SetMission2Progress(0);
    save.SetMission3Progress(0);
    if (Hooks.SetMissionProgress) {
        Hooks.SetMissionProgress(0, 0);
        Hooks.SetMissionProgress(1, 0);
        Hooks.SetMissionProgress(2, 0);
    }
    if (Gui::HasInstance()) {
        Gui::Instance().RunOnReady([this] {
            ShowInGameButtons();
            // ShowInGameButtons returns quietly when there are no views, so they have to be tested
            // again here.
            if (!Gui::Views) return;
            if (InGameStatsView* stats = Gui::Views->InGameStatsView.Get()) stats->ShowAnimated();
            if (StartView* start = Gui::Views->StartView.Get()) start->HideAnimated();
            if (MissionsView* missions = Gui::Views->MissionsView.Get()) missions->HideAnimated();
        });
    }
}

void Game::MakeNoise(Noise noise) {
    // Listeners hear the noise before the run data is reset, so on the first noise they still see
    // the state from before the run.
    OnNoise.Invoke(noise);
    StartRunDefault();
}

void Game::DiggerKilledEnemy(Enemy* enemy) {
    LevelKillCount += 1;
    const float now = engine::Time::GameTime();
    // The window runs from the previous kill, not from the first of the chain, so a chain lasts as
    // long as each gap stays shorter than ComboWindow. A gap of exactly ComboWindow starts again
    // at 1.
    if (now - lastKilledTime < GameVars::ComboWindow) {
        Combo += 1;
        // Without an enemy or views the combo still counts; only its display is skipped.
        if (Gui::Views && enemy) {
            if (ComboView* view = Gui::Views->ComboView.Get()) {
                const engine::Vector3 at = World::HasInstance()
                                               ? World::Instance().GetPositionFromCoord(enemy->Coord)
                                               : enemy->Owner().Position();
                view->NotifyCombo(Combo, at);
            }
        }
        // Testing for equality reports each mission once per chain: a chain of five reports at its
        // second and third kills and stays silent at the fourth and fifth.
        if (Combo == 2) ReportProgress(MissionType::MakeTwoCombo);
        if (Combo == 3) ReportProgress(MissionType::MakeThreeCombo);
    } else {
        Combo = 1;
    }
    lastKilledTime = now;
}

void Game::OnLevelComplete() {
    if (const game::Chicken* chicken = Chicken.Get(); chicken && !chicken->Broken())
        ReportProgress(MissionType::ChickenPassLevel);
    if (LevelKillCount == 0) ReportProgress(MissionType::Pacifist);
    if (CoinsGrabbed() == 0) ReportProgress(MissionType::PassLevelNoCoins);
    if (EnemiesLeftAliveInLevel() == 0) ReportProgress(MissionType::KillAllEnemiesInLevel);
    ReportProgress(MissionType::PassLevel);
    // Cleared only after the checks above, which read these counters for the level just finished.
    LevelKillCount = 0;
    EnemiesLeftAliveInLevel() = 0;
    CoinsGrabbed() = 0;
    if (Digger* digger = Player()) digger->SaveProgress();
    // RateUsShouldShow is asked last, once it is known that there is a routine to start.
    if (Hooks.RateUsShouldShow && Hooks.RateUsShowRoutine && Hooks.RateUsShouldShow())
        StartRoutine(Hooks.RateUsShowRoutine());
}

ItemDef* Game::GetItem(const std::string& itemName) const {
    // An empty name gives null without a log entry, while an unknown name is logged as an error.
    if (itemName.empty()) return nullptr;
    for (const auto& item : Items) {
        ItemDef* def = item.Get();
        if (def && def->Owner().Name() == itemName) return def;
    }
    engine::Log::Error("Item " + itemName + " is not defined", &Owner());
    return nullptr;
}

void Game::ActivateChicken() {
    // An unbroken chicken is kept, so repeated activation does not stack copies; a broken one
    // gives way to a new one.
    if (const game::Chicken* current = Chicken.Get(); current && !current->Broken()) return;
    if (!ChickenTemplate) return;
    engine::Object* copy = engine::Instantiate(ChickenTemplate, &Owner());
    game::Chicken* chicken = copy ? copy->GetComponent<game::Chicken>() : nullptr;
    Chicken = chicken;
    if (chicken) chicken->Initialize();
}

void Game::ShowInGameButtons() {
    if (!Gui::Views) return;
    if (InGameStatsView* stats = Gui::Views->InGameStatsView.Get()) stats->ShowAnimated();
    if (ItemsView* items = Gui::Views->ItemsView.Get()) items->ShowAnimated();
    // Until the tutorial is complete the pause button is not shown here, though the other views
    // are.
    if (SaveGame::Instance().TutorialComplete()) {
        if (PauseButtonView* pause = Gui::Views->PauseButtonView.Get()) pause->ShowAnimated();
    }
}

void Game::HideInGameButtons() {
    if (!Gui::Views) return;
    if (ItemsView* items = Gui::Views->ItemsView.Get()) items->HideAnimated();
    if (PauseButtonView* pause = Gui::Views->PauseButtonView.Get()) pause->HideAnimated();
    if (InGameStatsView* stats = Gui::Views->InGameStatsView.Get()) stats->HideAnimated();
}

const Character* Game::ChooseRandomCharacter() {
    SaveGame& save = SaveGame::Instance();
    const auto& list = Characters::List();
    int owned = 0;
    for (const Character& c : list)
        owned += save.CharacterOwned(c.Scene) ? 1 : 0;

    choosableCharacters.clear();
    const std::string defaultName = Characters::DefaultCharacter();
    for (const Character& c : list) {
        // Owned characters stay in the list, as ownership is tested at the draw. With two
        // characters owned, one that asks for 2 qualifies and one that asks for 3 does not.
        if (!Characters::IsSpecial(c.Name) && c.Name != defaultName && c.MinPreviousCharacters <= owned)
            choosableCharacters.push_back(&c);
    }
    // Nothing to draw from.
    if (choosableCharacters.empty()) return nullptr;

    const engine::Scene* scene = LoadedCharacterScene();
    const std::string currentScene = scene ? scene->Name() : std::string();
    const int count = static_cast<int>(choosableCharacters.size());
    const Character* pick = nullptr;
    // Draws at random until a character is neither owned nor loaded. The limit ends the loop when
    // none qualifies: three candidates allow 30 draws.
    for (int attempt = 0; attempt < 10 * count; ++attempt) {
        pick = choosableCharacters[static_cast<size_t>(engine::Random::Range(0, count))];
        // Scenes are named with the prefix; compare like with like.
        if (CharacterScenePrefix + pick->Scene != currentScene && !save.CharacterOwned(pick->Scene))
            return pick;
    }
    // With the draws used up, the last pick is returned even if it is owned or currently loaded,
    // so callers must not take the result as new.
    return pick;
}

}  // namespace game

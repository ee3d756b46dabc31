#pragma once
// What the character and its items need from the game around them besides the world's host: the
// noise of its hits, the kill combo that multiplies enemy coins, the mission reports, the mission
// progress it saves, its items, its death's calls on the game and the screens (the slow motion, the
// continue offer, the end of the run) and the items that reach beyond the character (the chicken,
// the fortune wheel). The game object fills it in; until then a test puts one in the scene. Without
// one (or with a hook unset) the character makes no noise, sees no combo, reports nothing, and a death
// simply ends the character's part of the run. Whether a run is under way, which character is in play
// and which chicken follows it are read from the world's host (WorldHost::RunStarted,
// WorldHost::Player, WorldHost::Chicken), so that the two never disagree.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/MissionType.h"
#include "game/Noise.h"
#include "game/SceneSingleton.h"

namespace game {

class Digger;
class ItemDef;
class WorldObject;

class DiggerHost : public SceneSingleton<DiggerHost> {
public:
    // Noise at a world position: wakes the chasing dragon and starts the run on the first hit.
    std::function<void(const engine::Vector3& position)> MakeNoise;
    // The running kill combo and the game time of the last kill.
    std::function<int()> Combo;
    std::function<float()> LastKilledTime;
    // One countable gameplay event for the missions.
    std::function<void(MissionType type)> UpdateProgress;
    // The progress of mission 0, 1 or 2 of the current mission set; none when there is no set.
    std::function<std::optional<int>(int mission)> MissionProgress;
    // Every power-up item definition (the character saves which of them are active). Unset: none.
    std::function<std::vector<ItemDef*>()> Items;
    // Activates a built-in item of the character by name (unknown names are skipped).
    std::function<void(Digger& digger, const std::string& item)> ActivateItem;

    // The death, in its order. When set, ContinueDeath takes over once the character is down, in
    // place of all the rest (a scene without the game object uses it); it clears Digger::WaitingSave
    // once it is done.
    std::function<void(Digger& digger, const engine::Vector3& direction)> ContinueDeath;
    // The character is down: the game slows down, the camera flashes, the in-game buttons go.
    std::function<void()> CharacterDown;
    // The continue offer. It calls onSaved or onNotSaved once, now or later, and returns the offer's
    // routine for the death to wait on; when it makes no offer it calls onNotSaved and returns none.
    // Unset: the run is lost.
    std::function<engine::RoutineHandle(std::function<void()> onSaved, std::function<void()> onNotSaved)>
        OfferContinue;
    // The character is back on its feet: normal speed again, the in-game buttons back.
    std::function<void()> CharacterRevived;
    // The run is lost: the current character made one the player owns, the world's sound off.
    std::function<void()> RunLost;
    // Shows the end-of-run screen (in place of the in-run store); false when there is none.
    std::function<bool()> ShowEndOfRun;
    // Restarts the game: a fresh load and a fresh run.
    std::function<void()> Restart;

    // What the game input asks of the screens in front of it: whether a point (drawable pixels) is
    // over a screen, whether the rate-us view or the start view's play button is up, and the start
    // view's reload. Unset: no screen anywhere, neither view up, nothing to reload.
    std::function<bool(engine::Vector2 point)> IsOverGui;
    std::function<bool()> RateUsVisible;
    std::function<bool()> StartPlayButtonVisible;
    std::function<void()> ReloadStartView;

    // The enemies' side: the player's character killed an enemy (the level's kill count and the
    // combo); a kill that also counts for the level on its own (a push block run over it); the slow
    // motion of an attack in the tutorial and its end. Unset: nothing.
    std::function<void(WorldObject& enemy)> KilledEnemy;
    std::function<void()> CountLevelKill;
    std::function<void(float timeScale, float pitch, float length)> FadeTime;
    // Told of every enemy that dies, whoever killed it (none: no one). Unset: nothing.
    std::function<void(WorldObject& enemy, WorldObject* killer)> EnemyDied;

    // Items whose work lies beyond the character: the chicken companion brought in (unless one
    // follows already), the fortune wheel shown.
    std::function<void()> ActivateChicken;
    std::function<void()> ShowFortuneWheel;
    // What the store and gift blocks need: an item by name (none, with the lookup's error, for an
    // unknown one), the store card shown or hidden for a block (a hide acts only when the card shows
    // that block), the item pop-up, and whether an advertisement can be shown now. Unset: no item,
    // no card, no pop-up, no advertisement.
    std::function<ItemDef*(const std::string& name)> GetItem;
    std::function<void(WorldObject* store)> ShowStoreCard;
    std::function<void(WorldObject* store)> HideStoreCard;
    std::function<void(const std::string& item)> ShowItemGet;
    std::function<bool()> CanShowAd;
    // The daily gift: the name of the item given on a day (local date and time), and giving the
    // gift of that item. Unset: no gift.
    std::function<std::string(const engine::DateTime& now)> ChooseGift;
    std::function<void(const std::string& item)> RedeemGift;

    // What the creatures beyond the character need: the game's noise (the chasing dragon wakes at the
    // first; the listener's id stops it), the follow camera's shake, and the story achievements of the
    // escape past the final boss. Unset: nothing is heard, shaken or reported.
    std::function<engine::ListenerId(std::function<void(const Noise&)> listener)> ListenNoise;
    std::function<void(engine::ListenerId id)> StopListeningNoise;
    std::function<void(float multiplier)> ShakeCamera;
    std::function<void(bool withChicken)> NotifyEscape;

    // The scene's host, or none; never throws.
    static DiggerHost* Find() { return HasInstance() ? GetInstance() : nullptr; }
    // The character in play (WorldHost::Player), when it is one; none otherwise.
    static Digger* Player();
};

}  // namespace game

#pragma once
// Every persistent value of the player, as one flat JSON object of strings kept in memory and stored
// whole under the preference "savegame". Setters change memory only; Save() writes to disk.
//
// The stored text is {"k":"v", "k2":"v2"}: entries in the order their keys were first set (or read),
// backslash, quote, newline, carriage return, tab, backspace and form feed escaped as \\ \" \n \r \t
// \b \f, every other control character as \u00xx, everything else as it stands. Numbers use a '.'
// decimal point whatever the locale. A stored text that is not a JSON object, or holds a key twice,
// is kept under a preference of its own ("savegame.damaged-<UTC time>") before the game starts from
// an empty save. A value that does not read as its type gives the key's default (a whole number
// beyond 32 bits gives the nearest end of the range), is warned about once, and the text as it was
// read is kept aside the same way before anything can be saved over it.
// Main thread only.

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/DateTime.h"

namespace game {

class SaveGame {
public:
    static constexpr std::string_view PreferenceKey = "savegame";

    SaveGame() = default;
    // The process-wide saved game, created on first use.
    static SaveGame& Instance();
    // Drops the process-wide object; the next Instance() reads storage again.
    static void ResetInstance();

    // The character every player owns from the start is named by the character catalogue, which
    // registers where to ask (player/Characters.cpp). Until one is registered it is this one.
    static constexpr std::string_view FallbackCharacter = "digger";
    static void RegisterDefaultCharacter(std::function<std::string()> source);
    static std::string DefaultCharacter();

    // A newer cloud save waits to be adopted (LoadNewerSave).
    bool ThereIsANewerSave = false;

    // Generic accessors. A number that does not parse reads as defaultValue.
    std::string GetString(std::string_view name, std::string_view defaultValue);
    void SetString(std::string_view name, std::string_view value);
    int GetInt(std::string_view name, int defaultValue);
    void SetInt(std::string_view name, int value);
    float GetFloat(std::string_view name, float defaultValue);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name, bool defaultValue);
    void SetBool(std::string_view name, bool value);
    // Local wall-clock dates as "MM/dd/yyyy HH:mm:ss"; an absent, empty or unreadable value gives dateTime.
    engine::DateTime GetDate(std::string_view key, engine::DateTime dateTime);
    void SetDate(std::string_view key, engine::DateTime dateTime);

    // Key builders.
    static std::string ItemKey(std::string_view item);
    static std::string CharacterKey(std::string_view character);
    static std::string CharacterRescuedKey(std::string_view character);
    static std::string KeyForAchievement(std::string_view achievement);

    // Identity and characters.
    // Made and kept on the first read that finds none.
    std::string UserId();
    std::string PreviousCharacter();
    void SetPreviousCharacter(std::string_view value);
    std::string CurrentCharacter();
    void SetCurrentCharacter(std::string_view value);
    // The default character counts as owned without a flag; the name's letter case is kept in the key.
    bool CharacterOwned(std::string_view character);
    void SetCharacterOwned(std::string_view character, bool value);
    bool CharacterRescued(std::string_view character);
    void SetCharacterRescued(std::string_view character, bool value);

    // Play time in seconds: the stored value plus what Update counted since the last Save.
    float PlayTime();

    // Scores and coins.
    int ScoreMeters();
    void SetScoreMeters(int value);
    int BestScore();
    void SetBestScore(int value);
    int BestPendingReportScore();
    void SetBestPendingReportScore(int value);
    int PrizeCoins();
    void SetPrizeCoins(int value);
    int PrizeCount();
    void SetPrizeCount(int value);
    // Never negative: a negative value is stored as 0, and a tampered one reads as 0.
    int PlayerCoins();
    void SetPlayerCoins(int value);
    // Hearts. A tampered negative value reads as 0.
    int SaveMeCoins();
    void SetSaveMeCoins(int value);
    // Revivals this run. A tampered negative value reads as 0.
    int SaveMeCount();
    void SetSaveMeCount(int value);
    int DiggerBombs();
    void SetDiggerBombs(int value);

    // Settings and progress.
    bool TutorialComplete();
    void SetTutorialComplete(bool value);
    // Music is off for good: reads false, and the setter stores 0.
    bool Music();
    void SetMusic(bool value);
    bool SFX();
    void SetSFX(bool value);
    int MissionLevel();
    void SetMissionLevel(int value);
    bool Mission1Completed();
    void SetMission1Completed(bool value);
    bool Mission2Completed();
    void SetMission2Completed(bool value);
    bool Mission3Completed();
    void SetMission3Completed(bool value);
    std::array<bool, 3> CompletedMissions();
    void SetCompletedMissions(const std::array<bool, 3>& value);
    int Mission1Progress();
    void SetMission1Progress(int value);
    int Mission2Progress();
    void SetMission2Progress(int value);
    int Mission3Progress();
    void SetMission3Progress(int value);
    bool ItemActive(std::string_view item);
    void SetItemActive(std::string_view item, bool value);
    bool HasAchieved(std::string_view achievement);
    void SetAchievement(std::string_view achievement);
    void ClearAchievement(std::string_view achievement);

    // Schedules (local dates).
    bool PlaceGift();
    void SetPlaceGift(bool value);
    engine::DateTime NextGiftTime();  // default: the maximum date, never scheduled
    void SetNextGiftTime(engine::DateTime value);
    engine::DateTime NextLuckyTime();  // default: the minimum date
    void SetNextLuckyTime(engine::DateTime value);
    engine::DateTime NextRateUsTime();  // default: the maximum date, never scheduled
    void SetNextRateUsTime(engine::DateTime value);
    bool RateUsDisabled();
    void SetRateUsDisabled(bool value);
    engine::DateTime LastAdDateTime();  // default: the minimum date
    void SetLastAdDateTime(engine::DateTime value);
    std::string AndroidNotifications();
    void SetAndroidNotifications(std::string_view value);

    // Daily window: 24 hours from "DailyTimestamp" (UTC). The daily counters read 0 once it expired.
    engine::DateTime CurrentDailyTimestamp();  // UTC now when none is stored
    void SetCurrentDailyTimestamp(engine::DateTime utc);
    // A window start is stored (and reads as a date).
    bool HasDailyTimestamp();
    bool ExpiredDailyTime();
    int DailyAdWatchedCount();
    void SetDailyAdWatchedCount(int value);
    int DailyFirefliesCount();
    void SetDailyFirefliesCount(int value);
    int DailyMetersCount();
    void SetDailyMetersCount(int value);
    bool DailyPrizeCollected();
    void SetDailyPrizeCollected(bool value);

    // Ad-click ban; inert (never banned) unless AdSettings::AdBlockSystemEnabled.
    bool AdBlocked();
    // Banning starts a 24-hour ban from now.
    void SetAdBlocked(bool value);
    // End of the ban (UTC), the minimum date when there is none. Reading it while a ban is stored
    // zeroes the click count.
    engine::DateTime CurrentAdBlockTimestamp();
    void ResetAdBlock();
    int AdClickCount();
    void SetAdClickCount(int value);

    // Storage.
    // Reads the stored text into memory (an empty object when there is none or it is unusable).
    void Load();
    // Folds the play time and writes the whole text to disk; force changes nothing.
    void Save(bool force = false);
    void SaveLocal(std::string_view serialized);
    // Per frame from the game object: counts game time (so slow motion counts slower, pause not at all).
    void Update();
    // The text Save would store now.
    std::string Serialize() const;

    // Cloud adoption: keeps a cloud save whose "PlayTime" is above the local play time...
    void NewerGame(std::string_view save, engine::TimeSpan playTime);
    // ...adopts it...
    void LoadNewerSave();
    // ...and writes it to disk with "PlayTime" = playTime + 100 s. A text that is not a JSON object
    // is refused and the local save stays.
    void Load(std::string_view save, engine::TimeSpan playTime);

    // Deletes every preference (the sign-in flags too), then saves an empty game.
    static void ClearSaveGame();

    // An ordered object of strings: the saved game in memory.
    class Store {
    public:
        const std::string* Find(std::string_view key) const;
        void Set(std::string_view key, std::string_view value);
        const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries; }
        // A JSON object; nullopt for anything else, with why in problem. Values without quotes are
        // taken as their text; a key given twice is refused.
        static std::optional<Store> Parse(std::string_view text, std::string* problem = nullptr);
        std::string Serialize() const;

    private:
        std::vector<std::pair<std::string, std::string>> entries;
        std::unordered_map<std::string, size_t> index;
    };

private:
    void EnsureLoaded();
    int NonNegative(std::string_view name);
    int DailyCount(std::string_view name);
    std::optional<engine::DateTime> GetUtc(std::string_view key);
    void SetUtc(std::string_view key, std::string_view text);
    // Sets a value of a type, first reporting a stored text that is not of it (valid says).
    void SetChecked(std::string_view name, const std::string& text, std::string_view what,
                    bool (*valid)(std::string_view));
    // A stored value that is not of its type: warned about once per key, and the text as read is
    // kept aside once.
    void Damaged(std::string_view key, std::string_view value, std::string_view what,
                 std::string_view outcome);
    // Kept as a preference of its own; returns its key.
    std::string KeepDamaged(const std::string& text);
    void Adopt(Store store, std::string_view text);

    bool loaded = false;
    // The text the store was read from, and whether a copy of it is already kept aside.
    std::string readText;
    bool readTextKept = false;
    std::string newerSave;
    engine::TimeSpan newerSavePlaytime;
    Store json;
    float currentPlayTime = 0;
    std::set<std::string, std::less<>> warned;
};

}  // namespace game

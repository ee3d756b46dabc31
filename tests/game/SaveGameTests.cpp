/*
 * Tests the saved game from typed getters and setters down to the exact text on disk. The save is
 * a flat JSON object of string values, held under one preference key. It is read when the save is
 * first used after a reset, changed in memory, and written out by Save() together with the play
 * time. The fixture points the preferences at a temporary file and drives the clock, so each test
 * can put a text in, use the save, and compare what a fresh reader finds. The cases include
 * damaged texts, foreign locales, cloud saves and the daily and ad time windows.
 */
#include "game/SaveGame.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <functional>
#include <limits>
#include <locale>
#include <optional>

#include "engine/core/Preferences.h"
#include "engine/core/Strings.h"
#include "engine/loop/Time.h"
#include "game/AdSettings.h"
#include "player/Characters.h"
#include "support/EngineFixture.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::LogLevel;
using engine::Preferences;
using engine::TimeSpan;
using game::SaveGame;

namespace {

class SaveGameTest : public testsupport::EngineTest {
protected:
    // The preferences must be open on the test's own file before the save is used, and the reset
    // drops an instance left from elsewhere. The clock reads the member now each time, so a test
    // moves time by assigning to it.
    SaveGameTest() {
        file = dir.Path() / "preferences.json";
        Preferences::Instance().Open(file);
        SaveGame::ResetInstance();
        DateTime::SetClock([this] { return now; });
    }
    // The clock holds a pointer to this fixture, so it has to be put back before the fixture goes.
    // The ad switch is global and would carry over into later tests.
    ~SaveGameTest() override {
        SaveGame::ResetInstance();
        game::AdSettings::AdBlockSystemEnabled = false;
        DateTime::ResetClock();
    }

    SaveGame& Save() { return SaveGame::Instance(); }
    // Puts a raw text where the save is read from. Tests call it before they first use the save
    // after a reset, so that this text is what gets loaded.
    void Store(const std::string& text) { Preferences::Instance().SetString("savegame", text); }
    std::string Stored() { return Preferences::Instance().GetString("savegame"); }
    // What a fresh start would read from the file.
    std::string OnDisk(const std::string& key = "savegame") {
        // A second Preferences object on the same file sees only what was really written out, not
        // what is still held in memory. The marker text tells a missing key from one that is
        // present.
        Preferences fresh;
        fresh.Open(file);
        return fresh.GetString(key, "<absent>");
    }
    // Frames of 0.25 s, each counted as play time the way the game object does.
    void Play(int frames) {
        // Update() follows each frame because it adds that frame's scaled time to the play time
        // not yet saved.
        for (int i = 0; i < frames; ++i) {
            Frames(1, 0.25);
            Save().Update();
        }
    }

    testsupport::TempDir dir;
    std::filesystem::path file;
    // Fixed, so that the time in the key of a damaged save is known beforehand.
    DateTime now{2024, 5, 6, 12, 0, 0, 0, DateTimeKind::Utc};
};

TEST_F(SaveGameTest, FreshInstallReadsTheDefaults) {
    SaveGame& s = Save();
    EXPECT_TRUE(s.SFX());
    EXPECT_FALSE(s.Music());
    EXPECT_FALSE(s.TutorialComplete());
    EXPECT_EQ(s.MissionLevel(), 1);
    EXPECT_EQ(s.PlayerCoins(), 0);
    EXPECT_EQ(s.SaveMeCoins(), 0);
    EXPECT_EQ(s.PlayTime(), 0.0f);
    // A key that was never stored gives back the caller's default.
    EXPECT_TRUE(s.GetBool("ConsentActive", true));
    // Without a stored time, gifts and the rating request lie in the farthest future and so aren't
    // due, while the lucky time and the last ad lie in the farthest past.
    EXPECT_EQ(s.NextGiftTime(), DateTime::MaxValue());
    EXPECT_EQ(s.NextRateUsTime(), DateTime::MaxValue());
    EXPECT_EQ(s.NextLuckyTime(), DateTime::MinValue());
    EXPECT_EQ(s.LastAdDateTime(), DateTime::MinValue());
    EXPECT_EQ(s.CurrentCharacter(), game::Characters::DefaultCharacter());
    EXPECT_EQ(s.PreviousCharacter(), game::Characters::DefaultCharacter());
    EXPECT_TRUE(s.CharacterOwned(game::Characters::DefaultCharacter()));
    EXPECT_FALSE(s.CharacterOwned("mole"));
    EXPECT_EQ(s.CompletedMissions(), (std::array<bool, 3>{false, false, false}));

    // The user id is made once and kept; nothing else was stored by reading.
    std::string id = s.UserId();
    ASSERT_EQ(id.size(), 36u);
    for (size_t i = 0; i < id.size(); ++i) {
        // Dashes at 8, 13, 18 and 23 split the 36 characters into groups of 8, 4, 4, 4 and 12
        // lowercase hex digits.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        EXPECT_TRUE(dash ? id[i] == '-'
                         : std::isxdigit(static_cast<unsigned char>(id[i])) && !std::isupper(id[i]))
            << id;
    }
    EXPECT_EQ(s.UserId(), id);
    // The id exists only in memory until Save(), which writes it along with PlayTime.
    EXPECT_FALSE(Preferences::Instance().HasKey("savegame"));
    s.Save();
    EXPECT_EQ(OnDisk(), "{\"userId\":\"" + id + "\", \"PlayTime\":\"0\"}");
}

TEST_F(SaveGameTest, NonNegativeCountersNeverReadBelowZero) {
    // The negative values are stored directly, as the setter would already have raised them to 0.
    Store(R"({"PlayerCoins":"-5", "SaveMeCoins":"-3", "SaveMeCount":"-1", "DiggerBombs":"-2"})");
    struct Case {
        const char* name;
        int (SaveGame::*read)();
        int expected;
    };
    for (const Case& c :
         {Case{"PlayerCoins", &SaveGame::PlayerCoins, 0}, Case{"SaveMeCoins", &SaveGame::SaveMeCoins, 0},
          Case{"SaveMeCount", &SaveGame::SaveMeCount, 0},
          Case{"DiggerBombs (not a counter the game bounds)", &SaveGame::DiggerBombs, -2}}) {
        EXPECT_EQ((Save().*c.read)(), c.expected) << c.name;
    }
    // The bound holds on writing as well: the text receives 0, not -5.
    Save().SetPlayerCoins(-5);
    EXPECT_EQ(Save().GetString("PlayerCoins", ""), "0");
}

TEST_F(SaveGameTest, MusicIsOffForGood) {
    Store(R"({"Music":"1"})");
    EXPECT_FALSE(Save().Music());
    // Even a request to switch the music on stores 0, and a stored 1 reads as off.
    Save().SetMusic(true);
    EXPECT_EQ(Save().Serialize(), R"({"Music":"0"})");
}

TEST_F(SaveGameTest, SaveFoldsTheGameTimePlayedIntoPlayTime) {
    Store(R"({"PlayTime":"100"})");
    Play(40);  // 10 s
    engine::Time::SetTimeScale(0.5f);
    Play(20);  // 5 s of real time, 2.5 s of game time
    // 100 stored + 10 + 2.5 = 112.5. The getter already includes the seconds that aren't folded in
    // yet.
    EXPECT_EQ(Save().PlayTime(), 112.5f);
    Save().Save();
    EXPECT_EQ(OnDisk(), R"({"PlayTime":"112.5"})");
    EXPECT_EQ(Save().PlayTime(), 112.5f);  // the counter started again from 0
    // A second save with no play in between must not add the same 12.5 s again.
    Save().Save();
    EXPECT_EQ(OnDisk(), R"({"PlayTime":"112.5"})");
}

TEST_F(SaveGameTest, NewerGameKeepsOnlyACloudSaveWithMorePlayTime) {
    struct Case {
        const char* cloud;
        bool newer;
    };
    // An equal play time isn't enough, and a text without PlayTime, cut short or not an object is
    // turned down. Only 100.5 against the local 100 counts as newer.
    for (const Case& c : {Case{R"({"PlayTime":"100"})", false}, Case{R"({"Coins":"1"})", false},
                          Case{"{\"PlayTime\":", false}, Case{R"(["PlayTime", "500"])", false},
                          Case{R"({"PlayTime":"100.5", "PlayerCoins":"9"})", true}}) {
        SaveGame::ResetInstance();
        Store(R"({"PlayTime":"100", "PlayerCoins":"1"})");
        // The 250 s given beside the text don't decide which save is newer, but they become the
        // base of the play time when the cloud save is adopted.
        Save().NewerGame(c.cloud, TimeSpan::FromSeconds(250));
        EXPECT_EQ(Save().ThereIsANewerSave, c.newer) << c.cloud;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "greater playtime from internet 100 100.5 250"));

    // Works on the last case of the loop, whose cloud save is still waiting. The 350 is 250 + 100,
    // not built on the 100.5 in the text.
    Save().LoadNewerSave();
    EXPECT_FALSE(Save().ThereIsANewerSave);
    EXPECT_EQ(Save().PlayerCoins(), 9);
    // Adopted and on disk at once, with the cloud's play time + 100 s.
    EXPECT_EQ(OnDisk(), R"({"PlayTime":"350", "PlayerCoins":"9"})");
}

TEST_F(SaveGameTest, AdoptingATextThatIsNotAnObjectKeepsTheLocalSave) {
    Store(R"({"PlayerCoins":"7"})");
    // The text has to be parsed before anything is replaced, so a failure leaves the 7 coins and
    // logs one error.
    Save().Load("{broken", TimeSpan::FromSeconds(5));
    EXPECT_EQ(Save().PlayerCoins(), 7);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SaveGameTest, ClearSaveGameRemovesEveryPreferenceWithTheSignInFlags) {
    auto& prefs = Preferences::Instance();
    prefs.SetString("GooglePlayHasEverLoggedIn", "1");
    prefs.SetString("GooglePlayHasDeclinedLogIn", "1");
    Store(R"({"PlayerCoins":"500", "TutorialComplete":"1"})");
    Save().Save();
    // 6 frames of 0.25 s that sit only in the running counter. Clearing the save doesn't lose
    // them: they are the whole PlayTime of the new one.
    Play(6);  // 1.5 s not yet folded

    SaveGame::ClearSaveGame();

    EXPECT_EQ(Save().PlayerCoins(), 0);
    EXPECT_FALSE(Save().TutorialComplete());
    // The erased state is already on disk, with no call to Save() by the test.
    EXPECT_EQ(OnDisk(), R"({"PlayTime":"1.5"})");
    EXPECT_EQ(OnDisk("GooglePlayHasEverLoggedIn"), "<absent>");
    EXPECT_EQ(OnDisk("GooglePlayHasDeclinedLogIn"), "<absent>");
}

TEST_F(SaveGameTest, CharacterKeysKeepTheCallersLetterCase) {
    SaveGame& s = Save();
    EXPECT_EQ(SaveGame::CharacterKey("Mole"), "CharacterOwned[Mole]");
    EXPECT_EQ(SaveGame::CharacterRescuedKey("mole"), "CharacterRescued[mole]");
    // Owned and rescued are stored under separate keys, and the two names differ in one letter's
    // case, so neither flag may show up under the other name.
    s.SetCharacterOwned("Mole", true);
    s.SetCharacterRescued("mole", true);
    struct Case {
        const char* character;
        bool owned;
        bool rescued;
    };
    // Nothing was stored for DIGGER, yet it reads as owned, so a stored key isn't the only thing
    // that makes a character owned.
    for (const Case& c :
         {Case{"Mole", true, false}, Case{"mole", false, true}, Case{"DIGGER", true, false}}) {
        EXPECT_EQ(s.CharacterOwned(c.character), c.owned) << c.character;
        EXPECT_EQ(s.CharacterRescued(c.character), c.rescued) << c.character;
    }
}

TEST_F(SaveGameTest, SavedTextHasTheExactLayoutAndRoundTrips) {
    // Holds the characters with a short JSON escape, a slash, which is written plain, and a
    // two-byte UTF-8 letter, which is written as its bytes.
    const std::string name = "a\"b\\c\nd\re\tf\bg\fh/\xc3\xa9";
    SaveGame& s = Save();
    s.SetSFX(true);
    s.SetPlayerCoins(250);
    s.SetString("Name", name);
    s.SetNextGiftTime(DateTime(2024, 3, 5, 7, 8, 9));
    s.SetFloat("Volume", 0.1f);
    s.SetPlayerCoins(300);  // keeps its first place
    s.Save();
    const std::string expected =
        "{\"SFX\":\"1\", \"PlayerCoins\":\"300\", \"Name\":\"a\\\"b\\\\c\\nd\\re\\tf\\bg\\fh/\xc3\xa9\", "
        "\"NextGiftTime\":\"03/05/2024 07:08:09\", \"Volume\":\"0.1\", \"PlayTime\":\"0\"}";
    EXPECT_EQ(OnDisk(), expected);

    SaveGame::ResetInstance();
    // Opens the file again, so the values below come from disk and not from the preferences still
    // in memory.
    Preferences::Instance().Open(file);
    EXPECT_EQ(Save().GetString("Name", ""), name);
    EXPECT_EQ(Save().NextGiftTime(), DateTime(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(Save().GetFloat("Volume", 0), 0.1f);
    // Writing what was read must reproduce the same text, with the order of the keys and the form
    // of the numbers unchanged.
    Save().Save();
    EXPECT_EQ(OnDisk(), expected);
}

TEST_F(SaveGameTest, ReadsOtherJsonFormsAndWritesThemInItsOwn) {
    struct Case {
        const char* text;
        const char* serialized;
    };
    for (const Case& c : {
             Case{R"( { "a" : 5 , "b":true,"n":null } )", R"({"a":"5", "b":"true", "n":"null"})"},
             Case{R"({"o":{"k":[1, -2.5e3]}})", R"({"o":"{\"k\":[1, -2.5e3]}"})"},
             Case{R"({"c":"x\/y\u00e9\ud83d\ude00\u0041"})", "{\"c\":\"x/y\xc3\xa9\xf0\x9f\x98\x80\x41\"}"},
         }) {
        SaveGame::ResetInstance();
        Store(c.text);
        // Any read will do here: it makes the save load the stored text before it is serialized.
        Save().GetString("a", "");
        EXPECT_EQ(Save().Serialize(), c.serialized) << c.text;
    }
}

TEST_F(SaveGameTest, UnusableStoredTextIsKeptAsideAndTheGameStartsEmpty) {
    struct Case {
        const char* text;
        bool kept;
        // Cases that leave this out expect the general message; the match is on a substring, so an
        // added position doesn't disturb it.
        const char* problem = "does not read as a JSON object";
    };
    // The byte in the message counts from 1: the first object takes 9 bytes and the space is the
    // 10th, so the second brace is byte 11.
    for (const Case& c :
         {Case{"{\"PlayerCoins\":\"5\"", true}, Case{"[\"PlayerCoins\", \"5\"]", true},
          Case{"\"PlayerCoins\"", true}, Case{"garbage", true},
          Case{"{\"a\":\"1\"} {}", true, "does not read as a JSON object (at byte 11)"},
          Case{"{\"a\":\"1\",}", true}, Case{"{\"a\":\"\\x\"}", true}, Case{"{\"a\":tru}", true},
          // Not the last of the two silently: an empty one would have erased the coins.
          Case{R"({"PlayerCoins":"4321", "b":"2", "PlayerCoins":""})", true,
               "holds the key \"PlayerCoins\" more than once"},
          Case{"", false}}) {
        SCOPED_TRACE(c.text);
        SaveGame::ResetInstance();
        // Removes the copy set aside in the previous round. All rounds share one clock time and
        // therefore one key.
        Preferences::Instance().DeleteAll();
        log.Clear();
        Store(c.text);
        EXPECT_EQ(Save().PlayerCoins(), 0);
        EXPECT_TRUE(Save().SFX());
        // This save replaces the unusable text under the main key, so the copy set aside is the
        // only place where the player's data remains.
        Save().Save();
        EXPECT_EQ(OnDisk(), R"({"PlayTime":"0"})");
        if (c.kept) {
            EXPECT_EQ(OnDisk("savegame.damaged-20240506T120000Z"), c.text);
            EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "savegame.damaged-20240506T120000Z"));
            EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, std::string("saved game ") + c.problem));
        } else {
            // With no text there is nothing to rescue, so neither a copy nor an error is produced.
            EXPECT_EQ(OnDisk("savegame.damaged-20240506T120000Z"), "<absent>");
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
        }
    }
}

TEST_F(SaveGameTest, AValueNotOfItsTypeKeepsTheDefaultIsWarnedAboutOnceAndTheTextAsReadIsKeptAside) {
    constexpr int Max = std::numeric_limits<int>::max(), Min = std::numeric_limits<int>::min();
    using Read = std::function<std::string(SaveGame&)>;
    // Each reader turns its value into text, so that one table can compare integers, floats, flags
    // and dates.
    const Read coins = [](SaveGame& s) { return std::to_string(s.PlayerCoins()); };
    const Read playTime = [](SaveGame& s) { return engine::Strings::FormatInvariant(s.PlayTime()); };
    struct Case {
        const char* key;
        const char* stored;  // as it stands in the text, with its quotes when it has them
        Read read;
        std::string expected;
        bool damaged = true;
    };
    // Surrounding spaces and a plus sign are accepted, but a fraction or a thousands comma isn't.
    // An integer out of range stops at the nearest limit and still counts as damaged. 1e39 is
    // beyond the largest float, about 3.4e38, so PlayTime falls back to 0 as it does for nan.
    const Case cases[] = {
        {"PlayerCoins", R"("4321.0")", coins, "0"},
        {"PlayerCoins", "4321.0", coins, "0"},
        {"PlayerCoins", R"("4,321")", coins, "0"},
        {"PlayerCoins", R"("4321")", coins, "4321", false},
        {"PlayerCoins", R"(" +12 ")", coins, "12", false},
        // Beyond 32 bits: the end of the range, neither 0 nor a wrapped number.
        {"PlayerCoins", R"("99999999999")", coins, std::to_string(Max)},
        {"ScoreMeters", R"("-99999999999")", [](SaveGame& s) { return std::to_string(s.ScoreMeters()); },
         std::to_string(Min)},
        {"MissionLevel", R"("x")", [](SaveGame& s) { return std::to_string(s.MissionLevel()); }, "1"},
        {"SFX", R"("on")", [](SaveGame& s) { return std::to_string(s.SFX()); }, "1"},
        {"SFX", R"("")", [](SaveGame& s) { return std::to_string(s.SFX()); }, "1"},
        {"PlayTime", R"("nan")", playTime, "0"},
        {"PlayTime", R"("1e39")", playTime, "0"},
        {"NextGiftTime", R"("tomorrow")", [](SaveGame& s) { return s.NextGiftTime().ToInvariantString(); },
         DateTime::MaxValue().ToInvariantString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored);
        SaveGame::ResetInstance();
        Preferences::Instance().DeleteAll();
        log.Clear();
        // The good value in front shows that one damaged entry doesn't spoil the rest of the save.
        const std::string text =
            std::string(R"({"TutorialComplete":"1", ")") + c.key + "\":" + c.stored + "}";
        Store(text);
        EXPECT_EQ(c.read(Save()), c.expected);
        // The second read gives the same result and must not warn again, which the count of 1
        // below checks.
        EXPECT_EQ(c.read(Save()), c.expected);
        EXPECT_TRUE(Save().TutorialComplete());
        EXPECT_EQ(log.Count(LogLevel::Warning), c.damaged ? 1 : 0);
        EXPECT_EQ(log.ContainsSubstring(LogLevel::Warning, std::string("saved value \"") + c.key + "\""),
                  c.damaged);
        Save().Save();
        // The copy is the text as it was read, before Save() added or changed anything in it.
        EXPECT_EQ(OnDisk("savegame.damaged-20240506T120000Z"), c.damaged ? text : "<absent>");
    }

    // Written over before it was ever read: kept aside all the same, once for the whole text.
    SaveGame::ResetInstance();
    Preferences::Instance().DeleteAll();
    log.Clear();
    Store(R"({"PlayerCoins":"4,321", "MissionLevel":"two"})");
    // The setter replaces a value nobody has read, so the damage has to be noticed here or the old
    // text would be lost.
    Save().SetPlayerCoins(5);
    EXPECT_EQ(Save().MissionLevel(), 1);
    // One warning for the coins that were overwritten and one for the level that was read.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    Save().Save();
    EXPECT_EQ(OnDisk("savegame.damaged-20240506T120000Z"),
              R"({"PlayerCoins":"4,321", "MissionLevel":"two"})");
    // A second copy under the same time would carry this suffix; two damaged values in one text
    // must not create it.
    EXPECT_EQ(OnDisk("savegame.damaged-20240506T120000Z-2"), "<absent>");
    // Only the coins were set, so the level keeps its unreadable text although it reads as 1.
    EXPECT_EQ(OnDisk(), R"({"PlayerCoins":"5", "MissionLevel":"two", "PlayTime":"0"})");
}

TEST_F(SaveGameTest, ControlCharactersAreEscapedSoTheTextStaysReadable) {
    // The z after \x01 isn't a hex digit and so ends the escape. Of the three control characters,
    // \x7f is written raw, because JSON requires escapes only below 0x20.
    Save().SetString("Name", "a\x01z\x1f\x7f");
    Save().Save();
    EXPECT_EQ(OnDisk(), "{\"Name\":\"a\\u0001z\\u001f\x7f\", \"PlayTime\":\"0\"}");
    SaveGame::ResetInstance();
    EXPECT_EQ(Save().GetString("Name", ""), "a\x01z\x1f\x7f");

    // A text written before the escape (the control character raw) still reads.
    SaveGame::ResetInstance();
    Store("{\"Name\":\"a\x01z\", \"PlayerCoins\":\"4\"}");
    EXPECT_EQ(Save().GetString("Name", ""), "a\x01z");
    EXPECT_EQ(Save().PlayerCoins(), 4);
}

// A decimal comma in both the C and the C++ locale, for the life of the object.
class CommaLocale {
public:
    // Calling setlocale with a null name only asks for the current locale. The answer is copied
    // into a string because later calls may overwrite the buffer it points to.
    CommaLocale() : previousCpp(std::locale()) {
        previousC = std::setlocale(LC_ALL, nullptr);
        // Takes the first of these locales that is installed. A failed setlocale returns null and
        // leaves the locale as it was.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "tr_TR.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                cLocale = name;
                break;
            }
        }
        // The locale owns the new facet and deletes it with its last copy, so there is nothing to
        // free here.
        std::locale::global(std::locale(std::locale::classic(), new Comma));
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, previousC.c_str());
        std::locale::global(previousCpp);
    }
    // Stays empty when none of the locales is installed; then only the C++ side has the decimal
    // comma.
    std::optional<std::string> cLocale;

private:
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    std::string previousC;
    std::locale previousCpp;
};

TEST_F(SaveGameTest, NumbersUseADecimalPointWhateverTheLocale) {
    // Has to live through the whole test, since reading, formatting and saving must all happen
    // under the comma.
    CommaLocale comma;
    if (!comma.cLocale)
        std::printf("no C locale with a decimal comma installed; checking the C++ locale only\n");
    Store(R"({"PlayTime":"100", "Half":"2.25", "Comma":"2,25"})");
    EXPECT_EQ(Save().GetFloat("Half", -1), 2.25f);
    // The text 2,25 must not pass as 2.25 or be cut to 2, so the caller's default -1 comes back.
    EXPECT_EQ(Save().GetFloat("Comma", -1), -1.0f);
    Save().SetFloat("Volume", 1.5f);
    Save().SetInt("Big", -1234567);
    // 50 frames of 0.25 s are 12.5 s, which makes 112.5 with the stored 100.
    Play(50);
    Save().Save();
    // The big number has no grouping marks, and the value that couldn't be read stays as it was.
    EXPECT_EQ(Stored(),
              R"({"PlayTime":"112.5", "Half":"2.25", "Comma":"2,25", "Volume":"1.5", "Big":"-1234567"})");
}

TEST_F(SaveGameTest, DailyCountersReadZeroOnceTheWindowExpired) {
    struct Case {
        std::optional<double> stampHoursAgo;
        bool expired;
    };
    // The window closes at exactly 24 hours: 23.9 still counts and 24 doesn't. A save that has no
    // stamp isn't expired, so its counters read as stored.
    for (const Case& c : {Case{std::nullopt, false}, Case{23.9, false}, Case{24, true}, Case{200, true}}) {
        SCOPED_TRACE(c.stampHoursAgo ? std::to_string(*c.stampHoursAgo) : "no stamp");
        SaveGame::ResetInstance();
        Store(R"({"DailyAdWatchedCount":"3", "DailyFirefliesCount":"4", "DailyMetersCount":"5", )"
              R"("DailyPrizeCollected":"1"})");
        // Setting the stamp goes through the loaded save, so the text has to be stored before this
        // line.
        if (c.stampHoursAgo) Save().SetCurrentDailyTimestamp(now - TimeSpan::FromHours(*c.stampHoursAgo));
        SaveGame& s = Save();
        EXPECT_EQ(s.ExpiredDailyTime(), c.expired);
        EXPECT_EQ(s.DailyAdWatchedCount(), c.expired ? 0 : 3);
        EXPECT_EQ(s.DailyFirefliesCount(), c.expired ? 0 : 4);
        EXPECT_EQ(s.DailyMetersCount(), c.expired ? 0 : 5);
        // The prize follows the same window as the counters: collected in the stored text, but
        // open again once the day is over.
        EXPECT_EQ(s.DailyPrizeCollected(), !c.expired);
    }
}

TEST_F(SaveGameTest, AdBanHoldsForADayOnlyWithItsSwitchOn) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "switch on" : "switch off");
        game::AdSettings::AdBlockSystemEnabled = enabled;
        SaveGame::ResetInstance();
        // The previous round moved the clock on by a day, so it is set back here.
        now = DateTime(2024, 5, 6, 12, 0, 0, 0, DateTimeKind::Utc);
        Store(R"({"AdClickCount":"3"})");
        SaveGame& s = Save();

        // With the switch off this request changes nothing: no ban, no time and no reset of the 3
        // clicks.
        s.SetAdBlocked(true);
        EXPECT_EQ(s.AdBlocked(), enabled);
        // The stored time is the end of the ban, not its beginning.
        EXPECT_EQ(s.CurrentAdBlockTimestamp(),
                  enabled ? now + TimeSpan::FromHours(24) : DateTime::MinValue());
        EXPECT_EQ(s.AdClickCount(), enabled ? 0 : 3);  // a stored ban resets the clicks that led to it

        // At exactly 24 hours the ban is over.
        now = now + TimeSpan::FromHours(24);
        EXPECT_FALSE(s.AdBlocked());
        // Reading the ban after its end also tidies the save: the flag is back at 0 and the time
        // is emptied. With the switch off the text is still the one stored at the start.
        EXPECT_EQ(s.Serialize(), enabled ? R"({"AdClickCount":"0", "AdBlocked":"0", "AdBlockTimestamp":""})"
                                         : R"({"AdClickCount":"3"})");
    }
}

}  // namespace

// The saved-game text (the "savegame" preference): any text is read or refused; a read text written
// and read again gives the same entries and the same text; the game's values read from it, saved and
// read again, are the same values.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/DateTime.h"
#include "engine/core/Preferences.h"
#include "game/SaveGame.h"

namespace {

using game::SaveGame;

// The values the game reads at start, as text, so that two readings compare as a whole. Floats by
// their bits: a NaN read twice is the same NaN.
std::vector<std::string> Values(SaveGame& s) {
    auto bits = [](float f) {
        unsigned u;
        std::memcpy(&u, &f, sizeof u);
        return std::to_string(u);
    };
    auto date = [](engine::DateTime d) { return std::to_string(d.Ticks()); };
    return {
        s.UserId(),
        s.PreviousCharacter(),
        s.CurrentCharacter(),
        bits(s.PlayTime()),
        std::to_string(s.ScoreMeters()),
        std::to_string(s.BestScore()),
        std::to_string(s.BestPendingReportScore()),
        std::to_string(s.PrizeCoins()),
        std::to_string(s.PrizeCount()),
        std::to_string(s.PlayerCoins()),
        std::to_string(s.SaveMeCoins()),
        std::to_string(s.SaveMeCount()),
        std::to_string(s.DiggerBombs()),
        std::to_string(s.TutorialComplete()),
        std::to_string(s.Music()),
        std::to_string(s.SFX()),
        std::to_string(s.MissionLevel()),
        std::to_string(s.Mission1Completed()),
        std::to_string(s.Mission2Completed()),
        std::to_string(s.Mission3Completed()),
        std::to_string(s.Mission1Progress()),
        std::to_string(s.Mission2Progress()),
        std::to_string(s.Mission3Progress()),
        std::to_string(s.CharacterOwned("Digger")),
        std::to_string(s.CharacterRescued("Digger")),
        std::to_string(s.ItemActive("Magnet")),
        std::to_string(s.PlaceGift()),
        date(s.NextGiftTime()),
        date(s.NextLuckyTime()),
        date(s.NextRateUsTime()),
        std::to_string(s.RateUsDisabled()),
        date(s.LastAdDateTime()),
        s.AndroidNotifications(),
        std::to_string(s.AdClickCount()),
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text = fuzz::Text(data, size);
    if (auto store = SaveGame::Store::Parse(text)) {
        const std::string written = store->Serialize();
        auto again = SaveGame::Store::Parse(written);
        fuzz::Check(again.has_value(), "a written saved game reads back");
        fuzz::Check(again->Entries() == store->Entries(), "a written saved game reads back the same");
        fuzz::Check(again->Serialize() == written, "a saved game is written the same twice");
    }

    // The game's own reading, in memory: no file is open, so nothing reaches the disk.
    engine::Preferences& prefs = engine::Preferences::Instance();
    prefs.DeleteAll();
    prefs.SetString(SaveGame::PreferenceKey, text);
    SaveGame::ResetInstance();
    const std::vector<std::string> read = Values(SaveGame::Instance());
    prefs.SetString(SaveGame::PreferenceKey, SaveGame::Instance().Serialize());
    SaveGame::ResetInstance();
    fuzz::Check(Values(SaveGame::Instance()) == read, "the values saved read back the same");
    SaveGame::ResetInstance();
    return 0;
}

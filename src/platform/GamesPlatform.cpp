/*
 * Imitates a game-services account: signing in, reporting scores and achievements, and showing
 * both on screens. The session, meaning the signed-in flag, the latest sign-in operation and the
 * counters, lives in process memory; the account flag, best scores and unlocked ids live as one
 * JSON text in the preferences, read anew for each use. Reports check sign-in and reachability
 * when called, then update the records in a delayed step on the main thread. The signed-in flag
 * starts false, so even a remembered account has to go through Authenticate.
 */
#include "platform/GamesPlatform.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/scene/Resources.h"
#include "platform/MainThread.h"
#include "platform/StandInScreens.h"
#include "platform/StandInSettings.h"

namespace platform {

namespace {

struct State {
    bool authenticated = false;
    // The latest sign-in, kept after it ends; Authenticate hands it out again only while it is
    // Running.
    std::shared_ptr<Operation<std::string>> signingIn;
    int signIns = 0;
    int scores = 0;
    int progress = 0;
};

State& Current() {
    static State state;
    return state;
}

// What the platform keeps of this player, in the preferences.
struct Records {
    bool account = false;
    std::map<std::string, long long> best;
    std::set<std::string> unlocked;

    // Each field is checked on its own, so one that is missing or of the wrong type keeps its
    // default while the others are still read.
    static Records Read() {
        Records r;
        const std::string text = engine::Preferences::Instance().GetString(GamesPlatform::PreferenceKey);
        if (text.empty()) return r;
        // The false argument turns off exceptions: malformed text gives a discarded value, which
        // is not an object and is caught below.
        const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        if (!json.is_object()) {
            engine::Log::Warning("The game services' stand-in records do not read; they start afresh");
            return r;
        }
        if (auto it = json.find("account"); it != json.end() && it->is_boolean()) r.account = it->get<bool>();
        if (auto it = json.find("best"); it != json.end() && it->is_object()) {
            for (const auto& [board, score] : it->items()) {
                // A fractional score such as 12.5 is skipped, not truncated.
                if (score.is_number_integer()) r.best[board] = score.get<long long>();
            }
        }
        if (auto it = json.find("unlocked"); it != json.end() && it->is_array()) {
            for (const auto& id : *it) {
                if (id.is_string()) r.unlocked.insert(id.get<std::string>());
            }
        }
        return r;
    }

    void Write() const {
        // The name-and-value pairs become a JSON object, in which best is an object keyed by board
        // and unlocked an array of ids, the shapes Read looks for.
        nlohmann::json json = {{"account", account}, {"best", best}, {"unlocked", unlocked}};
        engine::Preferences& prefs = engine::Preferences::Instance();
        prefs.SetString(GamesPlatform::PreferenceKey, json.dump());
        // The platform's records are kept at once, as its servers keep them.
        prefs.Save();
    }
};

// The achievements the platform knows: the game's "Settings" data, "GameServices": "Achievements",
// a list of objects with "Id", "Title" and "Description".
const std::vector<AchievementRecord>& Catalogue() {
    // Built at first use and kept for the life of the process, so settings loaded later have no
    // effect on it.
    static const std::vector<AchievementRecord> catalogue = [] {
        std::vector<AchievementRecord> list;
        const std::optional<nlohmann::json> settings = engine::Resources::LoadJson("Settings");
        // Points into settings, so it is valid only inside this lambda; the list copies the texts
        // out.
        const nlohmann::json* entries = nullptr;
        if (settings && settings->is_object()) {
            auto services = settings->find("GameServices");
            if (services != settings->end() && services->is_object()) {
                auto it = services->find("Achievements");
                if (it != services->end() && it->is_array()) entries = &*it;
            }
        }
        // An empty catalogue knows no id, so ReportProgress then answers false for every
        // achievement.
        if (!entries) return list;
        auto text = [](const nlohmann::json& entry, const char* key) {
            auto it = entry.find(key);
            return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        for (const nlohmann::json& entry : *entries) {
            // An entry without an id is dropped, since reports and unlocks are matched by id; a
            // missing title or description just becomes empty text.
            if (!entry.is_object() || text(entry, "Id").empty()) continue;
            list.push_back({text(entry, "Id"), text(entry, "Title"), text(entry, "Description"), false});
        }
        return list;
    }();
    return catalogue;
}

// The stand-in's other players on every board.
struct Rival {
    const char* name;
    long long score;
};
constexpr Rival Rivals[] = {{"Stand-in Dana", 48200},
                            {"Stand-in Max", 21750},
                            {"Stand-in Pia", 9600},
                            {"Stand-in Sam", 3150},
                            {"Stand-in Rob", 640}};

double Latency() {
    return StandInSettings::Current().GamesLatency;
}

bool Reachable() {
    return !StandInSettings::Current().Offline;
}

void Later(std::function<void()> action) {
    MainThread::Post(std::move(action), Latency());
}

void Answer(std::function<void(bool)> done, bool arrived) {
    // The answer is delayed like a real one, so done does not run inside the reporting call.
    // Without a callback nothing is queued.
    if (done) Later([done = std::move(done), arrived] { done(arrived); });
}

void SignedIn(const std::shared_ptr<Operation<std::string>>& op) {
    // An operation that has already ended leaves both the session and the stored account
    // untouched.
    if (op->Status() != OperationStatus::Running) return;
    Current().authenticated = true;
    Records records = Records::Read();
    // Write saves the preferences at once, so it is skipped when the account is already
    // remembered.
    if (!records.account) {
        records.account = true;
        records.Write();
    }
    op->Succeed(GamesPlatform::PlayerName);
}

}  // namespace

std::shared_ptr<Operation<std::string>> GamesPlatform::Authenticate() {
    State& s = Current();
    // Counts every call, including one that joins a sign-in already under way.
    ++s.signIns;
    // Callers that overlap share one operation, so a second call does not bring up a second sheet.
    if (s.signingIn && s.signingIn->Status() == OperationStatus::Running) return s.signingIn;
    auto op = Operation<std::string>::Make();
    s.signingIn = op;
    const StandInSettings& settings = StandInSettings::Current();
    auto fail = [op](std::string message) { Later([op, message] { op->Fail(message); }); };
    // Checked before the configured answer, so being offline fails the sign-in whatever SignIn
    // says.
    if (!Reachable()) {
        fail("The game services cannot be reached.");
        return op;
    }
    switch (settings.SignIn) {
        case SignInAnswer::Error:
            fail("The game services cannot be reached.");
            break;
        // The operation is left Running, and later calls receive this same one for as long as it
        // stays so.
        case SignInAnswer::NoAnswer:
            break;
        case SignInAnswer::Accept:
            Later([op] { SignedIn(op); });
            break;
        case SignInAnswer::Decline:
            fail("The player did not sign in.");
            break;
        case SignInAnswer::Ask:
            if (Records::Read().account) {
                // A remembered account signs in without asking.
                Later([op] { SignedIn(op); });
            } else if (StandInScreens::Current()) {
                // The sheet comes up after the platform's moment of thought, as it does on a phone.
                Later([op] {
                    // Looked up again because the screens seen before the delay may be gone by
                    // now.
                    StandInScreens* screens = StandInScreens::Current();
                    if (op->Status() != OperationStatus::Running) return;
                    if (!screens) {
                        op->Fail("The sign-in sheet could not be shown.");
                        return;
                    }
                    screens->ShowSignIn(op, [op](bool accepted) {
                        if (accepted) {
                            SignedIn(op);
                        } else {
                            op->Fail("The player did not sign in.");
                        }
                    });
                });
            } else {
                // Nobody there to sign in.
                fail("The player did not sign in.");
            }
            break;
    }
    return op;
}

bool GamesPlatform::Authenticated() {
    return Current().authenticated;
}

void GamesPlatform::SignOut() {
    Current().authenticated = false;
    Records records = Records::Read();
    // With the flag cleared, a sign-in set to Ask asks again; best scores and unlocked
    // achievements are kept.
    records.account = false;
    records.Write();
}

void GamesPlatform::ReportScore(long long score, const std::string& leaderboardId,
                                std::function<void(bool)> done) {
    // A refused report still answers, with false, but touches neither the records nor the counter.
    if (!Authenticated() || !Reachable() || StandInSettings::Current().GamesReports == ReportAnswer::Fail ||
        leaderboardId.empty()) {
        Answer(std::move(done), false);
        return;
    }
    Later([score, leaderboardId, done = std::move(done)] {
        ++Current().scores;
        // Read inside the delayed step and not when the report was made, so two reports under way
        // at once build on each other instead of the later one writing back old records.
        Records records = Records::Read();
        // emplace leaves an existing entry alone: with a best of 500, a report of 300 keeps 500
        // and one of 800 replaces it. A board's first score is stored whatever its value, and a
        // lower score still counts as a report that arrived.
        auto [it, added] = records.best.emplace(leaderboardId, score);
        if (!added && it->second < score) it->second = score;
        records.Write();
        if (done) done(true);
    });
}

void GamesPlatform::ReportProgress(const std::string& achievementId, double progress,
                                   std::function<void(bool)> done) {
    const std::vector<AchievementRecord>& catalogue = Catalogue();
    auto known = std::find_if(catalogue.begin(), catalogue.end(),
                              [&](const AchievementRecord& a) { return a.Id == achievementId; });
    if (!Authenticated() || !Reachable() || StandInSettings::Current().GamesReports == ReportAnswer::Fail ||
        known == catalogue.end()) {
        Answer(std::move(done), false);
        return;
    }
    // A copy, so that marking it unlocked below does not alter the shared catalogue; the lambda is
    // mutable for the same reason.
    AchievementRecord record = *known;
    Later([record, progress, done = std::move(done)]() mutable {
        ++Current().progress;
        Records records = Records::Read();
        // insert reports true only for a new id, so an achievement is written and announced once.
        // Progress below 100 is not stored, though it is counted and answered with true.
        if (progress >= 100 && records.unlocked.insert(record.Id).second) {
            records.Write();
            record.Unlocked = true;
            if (StandInScreens* screens = StandInScreens::Current()) screens->ShowAchievementUnlocked(record);
        }
        if (done) done(true);
    });
}

void GamesPlatform::ShowAchievementsUI(std::function<void()> closed) {
    StandInScreens* screens = StandInScreens::Current();
    // With nothing to show, closed runs at once, so a caller waiting for the screen to close can
    // carry on.
    if (!screens || !Authenticated()) {
        if (closed) closed();
        return;
    }
    screens->ShowAchievements(Achievements(), std::move(closed));
}

void GamesPlatform::ShowLeaderboardUI(const std::string& leaderboardId, std::function<void()> closed) {
    StandInScreens* screens = StandInScreens::Current();
    if (!screens || !Authenticated()) {
        if (closed) closed();
        return;
    }
    screens->ShowLeaderboard(Leaderboard(leaderboardId), std::move(closed));
}

std::vector<AchievementRecord> GamesPlatform::Achievements() {
    const Records records = Records::Read();
    // A copy of the catalogue, where every entry is locked; the player's own records set the
    // flags.
    std::vector<AchievementRecord> list = Catalogue();
    for (AchievementRecord& a : list)
        a.Unlocked = records.unlocked.count(a.Id) > 0;
    return list;
}

std::optional<long long> GamesPlatform::Best(const std::string& leaderboardId) {
    const Records records = Records::Read();
    auto it = records.best.find(leaderboardId);
    // No value means the board has no score from this player, which differs from a best of 0.
    if (it == records.best.end()) return std::nullopt;
    return it->second;
}

std::vector<LeaderboardRow> GamesPlatform::Leaderboard(const std::string& leaderboardId) {
    std::vector<LeaderboardRow> rows;
    for (const Rival& r : Rivals)
        rows.push_back({0, r.name, r.score, false});
    // A player without a score on this board gets no row.
    if (std::optional<long long> best = Best(leaderboardId)) rows.push_back({0, PlayerName, *best, true});
    // On a tie the rival, who got there first, stays above the player.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LeaderboardRow& a, const LeaderboardRow& b) { return a.Score > b.Score; });
    // Ranks follow the sorted position, so a tie still gives two different ranks. A best of 10000
    // falls between 21750 and 9600 and ranks 3; a best of exactly 9600 ranks 4, below the rival.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].Rank = static_cast<int>(i) + 1;
    return rows;
}

bool GamesPlatform::Unlocked(const std::string& achievementId) {
    return Records::Read().unlocked.count(achievementId) > 0;
}

int GamesPlatform::SignInCount() {
    return Current().signIns;
}

int GamesPlatform::ScoreReportCount() {
    return Current().scores;
}

int GamesPlatform::ProgressReportCount() {
    return Current().progress;
}

void GamesPlatform::Reset() {
    // Only the session is cleared. The records stay in the preferences, so a remembered account
    // and its scores outlast a reset.
    Current() = State{};
}

}  // namespace platform

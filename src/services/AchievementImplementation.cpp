/*
 * Reports unlocked achievements to the platform's games service, or shows them as a timed text in
 * the overlay variant. The service's ids come from the "GameServices" part of the settings asset,
 * read once and shared by every lookup. An achievement without an id is passed over silently, and
 * reports are sent only while the player is signed in; Init sends all the unlocked ones again.
 */
#include "services/AchievementImplementation.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "platform/GamesPlatform.h"

namespace game {

namespace {

struct Ids {
    std::map<AchievementType, std::string> achievements;
    // Stays in force when the settings name no leaderboard of their own.
    std::string leaderboard = "quenlow.leaderboard.best";
};

const Ids& Settings() {
    // Built on the first call and kept for the rest of the process, so settings changed later have
    // no effect on the ids.
    static const Ids ids = [] {
        Ids result;
        const std::optional<nlohmann::json> settings = engine::Resources::LoadJson("Settings");
        const nlohmann::json* services = nullptr;
        if (settings && settings->is_object()) {
            auto it = settings->find("GameServices");
            // Points into the settings object above, so it is valid only inside this lambda; the
            // ids are copied out as strings.
            if (it != settings->end() && it->is_object()) services = &*it;
        }
        if (!services) {
            engine::Log::Warning("The settings have no \"GameServices\" entries; no achievement has an id");
            return result;
        }
        if (auto it = services->find("LeaderboardID"); it != services->end() && it->is_string())
            result.leaderboard = it->get<std::string>();
        auto list = services->find("Achievements");
        if (list == services->end() || !list->is_array()) return result;
        for (const nlohmann::json& entry : *list) {
            if (!entry.is_object()) continue;
            auto name = entry.find("Name");
            auto id = entry.find("Id");
            // An incomplete entry is skipped without a message, and the rest of the list still
            // counts.
            if (name == entry.end() || id == entry.end() || !name->is_string() || !id->is_string()) continue;
            // Finds the enum value by the position of the name. A name that matches none adds
            // nothing, and for a name listed twice the later id wins.
            for (int i = 0; i < AchievementCount; ++i) {
                if (AchievementNames[static_cast<size_t>(i)] == name->get<std::string>())
                    result.achievements[static_cast<AchievementType>(i)] = id->get<std::string>();
            }
        }
        return result;
    }();
    return ids;
}

// Null means that the settings give this achievement no id. The pointer leads into the shared map,
// which is not changed after it is built.
const std::string* IdOf(AchievementType type) {
    const auto& ids = AndroidAchievements::achievementIds();
    auto it = ids.find(type);
    return it == ids.end() ? nullptr : &it->second;
}

void ReportUnlocked(const std::string& id) {
    // The completion is not needed: an unlock that does not arrive is sent again at the next sign-in.
    platform::GamesPlatform::ReportProgress(id, 100.0, {});
}

}  // namespace

const std::map<AchievementType, std::string>& AndroidAchievements::achievementIds() {
    return Settings().achievements;
}

const std::string& AndroidAchievements::LeaderboardId() {
    return Settings().leaderboard;
}

// Finishes at once, so awaiting it costs nothing where an implementation has nothing to show.
engine::Routine ImplementationBase::ShowAchievement(AchievementType) {
    co_return;
}

// Goes through the whole record instead of tracking what was sent, which is how an unlock earned
// while signed out still reaches the service.
void AndroidImplementation::Init(const std::map<AchievementType, bool>& achieved) {
    if (!platform::GamesPlatform::Authenticated()) return;
    for (const auto& [type, unlocked] : achieved) {
        if (!unlocked) continue;
        if (const std::string* id = IdOf(type)) ReportUnlocked(*id);
    }
}

engine::Routine AndroidImplementation::ShowAchievement(AchievementType type) {
    if (platform::GamesPlatform::Authenticated()) {
        engine::Log::Info("Android Report Achievement " + std::string(NameOf(type)));
        // The report is not awaited, so the routine ends without knowing whether it arrived.
        if (const std::string* id = IdOf(type)) ReportUnlocked(*id);
    }
    co_return;
}

void AndroidImplementation::ShowAchievementUI(std::function<void()>) {
    platform::GamesPlatform::ShowAchievementsUI();
}

engine::Routine OverlayImplementation::ShowAchievement(AchievementType type) {
    showingAchievement = true;
    currentAchievement = "Achievement: " + std::string(NameOf(type));
    engine::Log::Info(currentAchievement);
    // The flag stays up across this wait, and whoever awaits the routine is held for ShowSeconds
    // too. Afterwards only the flag is cleared; the text remains set.
    co_await engine::WaitForSeconds(ShowSeconds);
    showingAchievement = false;
}

}  // namespace game

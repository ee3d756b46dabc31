/*
 * Hands the device a set of timed reminders and keeps the ids it returns in the saved game, so
 * that they can be cancelled later. ReScheduleAll cancels what the kept list names, then builds
 * one notification for the next gift and one for each reminder offset still ahead.
 * ScheduleNotification does not record its id, so its callers here pass the result to Keep. The
 * list has to be read before it is cleared, or the old notifications could no longer be taken
 * back.
 */
#include "progression/LocalNotifications.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "game/GameVars.h"
#include "game/SaveGame.h"
#include "platform/Notifications.h"
#include "progression/GiftManager.h"

namespace game {

namespace {

constexpr const char* TitleTerm = "NotificationTitle";
constexpr engine::DateTime EndOfCalendar{engine::DateTime::MaxTicks - engine::TimeSpan::TicksPerSecond};

// A decimal integer, spaces around it allowed; none for anything else.
std::optional<int> ParseId(std::string_view piece) {
    const auto from = piece.find_first_not_of(" \t");
    if (from == std::string_view::npos) return std::nullopt;
    piece = piece.substr(from, piece.find_last_not_of(" \t") - from + 1);
    // std::from_chars does not accept a leading plus. A lone "+" leaves an empty piece, which the
    // test below rejects.
    if (piece.front() == '+') piece.remove_prefix(1);
    int id = 0;
    const char* last = piece.data() + piece.size();
    auto [end, ec] = std::from_chars(piece.data(), last, id);
    // Stopping short of the end rejects text such as "12a", and the error code rejects numbers too
    // large for an int.
    if (piece.empty() || ec != std::errc() || end != last) return std::nullopt;
    return id;
}

}  // namespace

void LocalNotifications::ReScheduleAll() {
    CancelAllNotifications();
    SaveGame& save = SaveGame::Instance();
    const engine::DateTime next = save.NextGiftTime();
    // The first offset keeps its zero value and stands for the gift's due time itself; the
    // reminders follow from index 1.
    std::array<engine::TimeSpan, GameVars::Reminders.size() + 1> offsets{};
    for (size_t i = 0; i < GameVars::Reminders.size(); ++i)
        offsets[i + 1] = GameVars::Reminders[i];
    const engine::DateTime now = engine::DateTime::Now();
    for (const engine::TimeSpan offset : offsets) {
        // The addition stops at the end of the calendar; a time there (to the second the saved game
        // keeps) is none to remind of.
        const engine::DateTime t = next + offset;
        if (t >= EndOfCalendar || !(now < t)) continue;
        // Without the gift manager no text can be made. The old reminders are already cancelled by
        // then, and the save below still records the emptied list.
        if (!GiftManager::HasInstance()) break;
        // Choosing for t and not for now names the gift of the day on which the reminder appears.
        const Gift gift = GiftManager::Instance().Choose(t);
        const std::string text = engine::Localization::Instance().GetTranslation(
            gift.NotificationKey(), {{"name", gift.DisplayName()}});
        Keep(ScheduleNotification({t, text}, t, 0));
    }
    save.Save();
}

void LocalNotifications::CancelAllNotifications() {
    SaveGame& save = SaveGame::Instance();
    for (int id : ParseIds(save.AndroidNotifications())) {
        if (id > 0) platform::Notifications::Cancel(id);
    }
    save.SetAndroidNotifications("");
}

void LocalNotifications::Schedule(const NotificationConfig& config, bool reminders) {
    Keep(ScheduleNotification(config, config.Time, 0));
    if (!reminders) return;
    const engine::DateTime now = engine::DateTime::Now();
    for (const engine::TimeSpan offset : GameVars::Reminders) {
        // These offsets count from now, not from config.Time, so a reminder may come before the
        // main notification.
        const engine::DateTime t = now + offset;
        Keep(ScheduleNotification(config, t, 0));
    }
}

int LocalNotifications::ScheduleNotification(const NotificationConfig& config, const engine::DateTime& time,
                                             int cancelId) {
    if (cancelId > 0) platform::Notifications::Cancel(cancelId);
    platform::LocalNotification notification;
    notification.Title = engine::Localization::Instance().GetTranslation(TitleTerm);
    notification.Text = config.Message;
    notification.FireTime = time;
    notification.Sound = NotificationSound(time);
    return platform::Notifications::Schedule(notification);
}

void LocalNotifications::CancelNotification(const std::string& id) {
    if (const std::optional<int> n = ParseId(id); n && *n > 0) platform::Notifications::Cancel(*n);
}

bool LocalNotifications::NotificationSound(const engine::DateTime& time) {
    const int hour = time.Hour();
    // The start hour is included and the end hour is not: with 9 and 21, 9:00 has sound and 21:00
    // is silent. A start later than the end would match no hour.
    return GameVars::NotificationSoundStart <= hour && hour < GameVars::NotificationSoundEnd;
}

std::vector<int> LocalNotifications::ParseIds(const std::string& list) {
    std::vector<int> ids;
    std::string_view rest = list;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        // With no comma left, substr takes the whole remainder, so the last id needs no separator
        // after it. "12, x,7" gives 12 and 7.
        if (const std::optional<int> id = ParseId(rest.substr(0, comma))) ids.push_back(*id);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return ids;
}

void LocalNotifications::Keep(int id) {
    // ScheduleNotification returns 0 for a refusal, which must not enter the list.
    if (id <= 0) return;
    SaveGame& save = SaveGame::Instance();
    std::string list = save.AndroidNotifications();
    // The separator goes between ids only: an empty list becomes "12", then "12,15".
    if (!list.empty()) list += ",";
    list += std::to_string(id);
    save.SetAndroidNotifications(list);
}

}  // namespace game

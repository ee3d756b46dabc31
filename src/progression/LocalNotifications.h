#pragma once
// The daily gift's reminders as the device's local notifications: around the next gift (when it is
// due, and one, five and fourteen days after) each reminder that still lies ahead says which gift
// that day brings, and is handed to the device at its time. The ids the device gave are kept in the
// saved game ("AndroidNotifications", decimal, comma-separated), so that the next rescheduling takes
// them back first, in this run or a later one.
//
// A next gift that was never scheduled (the saved time is still the end of the calendar) has no
// reminders, and neither has any time that an offset pushes to that end.

#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/SceneSingleton.h"

namespace game {

class LocalNotifications : public SceneSingleton<LocalNotifications> {
public:
    struct NotificationConfig {
        // Local time.
        engine::DateTime Time;
        std::string Message;
    };

    // Takes back the reminders handed out, and hands out those of the next gift.
    void ReScheduleAll();
    // Takes back every notification whose id is kept; the kept list is then empty.
    void CancelAllNotifications();

    // One notification at config.Time and, with reminders, the same text again after each of the
    // reminder offsets from now; their ids are kept.
    void Schedule(const NotificationConfig& config, bool reminders);
    // Hands one notification to the device at time, after taking back cancelId (when above 0); the
    // device's id, or 0 when it refused. The id is not kept: the caller keeps it.
    int ScheduleNotification(const NotificationConfig& config, const engine::DateTime& time, int cancelId);
    // Takes back the notification with that decimal id; anything else does nothing.
    void CancelNotification(const std::string& id);
    // Whether a notification at that local time may make a sound.
    static bool NotificationSound(const engine::DateTime& time);

    // The ids in a kept list; pieces that are not decimal ids are skipped.
    static std::vector<int> ParseIds(const std::string& list);

private:
    void Keep(int id);
};

}  // namespace game

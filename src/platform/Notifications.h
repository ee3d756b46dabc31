#pragma once
// The device's local notifications: the game hands one over with a title, a text and the local
// time it is to fire at, and gets back its id, with which it can take it back before it fires. The
// device keeps what is scheduled when the game is closed; once due, a notification is delivered (on
// a phone, into the notification shade) and is no longer pending.
//
// The stand-in keeps its schedule in the preferences ("StandIn.Notifications"), as a device keeps it
// across launches, and delivers what is due when DeliverDue runs (the desktop program runs it every
// second; tests call it): on the desktop the notification shows as a toast in the game
// (StandInScreens), elsewhere it is only recorded. Ids count up from 1 and are never 0.

#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace platform {

struct LocalNotification {
    int Id = 0;
    std::string Title;
    std::string Text;
    // Local time.
    engine::DateTime FireTime;
    // It may make a sound.
    bool Sound = true;
};

class Notifications {
public:
    static constexpr const char* PreferenceKey = "StandIn.Notifications";
    // More than a device keeps for one game; later ones are refused (id 0).
    static constexpr int MaxPending = 64;
    static constexpr std::size_t MaxTextBytes = 1024;

    // Schedules a notification (its Id is ignored); answers its id, or 0 when it was refused (a
    // fire time at the end of the calendar, none left to keep it).
    static int Schedule(const LocalNotification& notification);
    // Takes a pending notification back; an unknown id does nothing.
    static void Cancel(int id);
    // What waits to fire, earliest first.
    static std::vector<LocalNotification> Pending();
    // Delivers every pending notification whose time has come, earliest first; answers how many.
    static int DeliverDue();
    // Delivered in this process, oldest first (tests).
    static const std::vector<LocalNotification>& Delivered();
    // Forgets the delivered ones; the schedule in the preferences stays (tests).
    static void Reset();
};

}  // namespace platform

/*
 * Keeps a schedule of notifications as JSON text in the preferences and hands out those whose time
 * has come. No copy of the schedule stays in memory: each operation reads it whole through Kept,
 * and Schedule, Cancel and DeliverDue write it back whole when they change it. DeliverDue moves
 * due entries to a list that lives only as long as the process, and shows them if there is a
 * screen.
 */
#include "platform/Notifications.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "platform/StandInScreens.h"

namespace platform {

namespace {

// What the device keeps, in the preferences.
struct Kept {
    // The id the next notification gets, kept from 1 to INT_MAX - 1.
    int next = 1;
    std::vector<LocalNotification> pending;

    static Kept Read() {
        Kept s;
        const std::string text = engine::Preferences::Instance().GetString(Notifications::PreferenceKey);
        if (text.empty()) return s;
        // With exceptions turned off, broken text yields a discarded value, which is no object and
        // so ends in the warning below.
        const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        if (!json.is_object()) {
            engine::Log::Warning("The notifications' stand-in schedule does not read; it starts afresh");
            return s;
        }
        if (auto it = json.find("next"); it != json.end() && it->is_number_integer()) {
            const long long n = it->get<long long>();
            s.next = n >= 1 && n < INT_MAX ? static_cast<int>(n) : 1;
        }
        auto list = json.find("pending");
        if (list == json.end() || !list->is_array()) return s;
        for (const nlohmann::json& entry : *list) {
            // Unusable entries and those beyond the limit are skipped one by one without losing
            // the rest; the next Write leaves them out for good.
            if (!entry.is_object() || static_cast<int>(s.pending.size()) >= Notifications::MaxPending)
                continue;
            auto id = entry.find("id");
            auto fire = entry.find("fire");
            if (id == entry.end() || !id->is_number_integer() || fire == entry.end() ||
                !fire->is_number_integer())
                continue;
            // Checked in the wide type first, so that an oversized id is rejected and not cut down
            // to some other valid int.
            const long long n = id->get<long long>();
            if (n < 1 || n >= INT_MAX) continue;
            LocalNotification note;
            note.Id = static_cast<int>(n);
            // Only the tick count is stored, so the local kind has to be given back here.
            note.FireTime = engine::DateTime(fire->get<std::int64_t>(), engine::DateTimeKind::Local);
            if (auto t = entry.find("title"); t != entry.end() && t->is_string())
                note.Title = t->get<std::string>().substr(0, Notifications::MaxTextBytes);
            if (auto t = entry.find("text"); t != entry.end() && t->is_string())
                note.Text = t->get<std::string>().substr(0, Notifications::MaxTextBytes);
            if (auto b = entry.find("sound"); b != entry.end() && b->is_boolean())
                note.Sound = b->get<bool>();
            // Keeps new ids clear of those still pending: a stored next of 3 beside a pending id 7
            // becomes 8. For id INT_MAX - 1 the step is left out, as its successor is outside the
            // range.
            if (note.Id + 1 < INT_MAX) s.next = std::max(s.next, note.Id + 1);
            s.pending.push_back(std::move(note));
        }
        return s;
    }

    void Write() const {
        nlohmann::json list = nlohmann::json::array();
        for (const LocalNotification& n : pending) {
            // These keys and value types are what Read looks for; an entry whose id or fire time
            // does not match is dropped there.
            list.push_back({{"id", n.Id},
                            {"title", n.Title},
                            {"text", n.Text},
                            {"fire", n.FireTime.Ticks()},
                            {"sound", n.Sound}});
        }
        engine::Preferences& prefs = engine::Preferences::Instance();
        prefs.SetString(Notifications::PreferenceKey,
                        nlohmann::json{{"next", next}, {"pending", list}}.dump());
        // The device keeps its schedule at once.
        prefs.Save();
    }
};

std::vector<LocalNotification>& DeliveredList() {
    static std::vector<LocalNotification> delivered;
    return delivered;
}

// Equal fire times are ordered by id, which gives the sorts a definite result.
bool Earlier(const LocalNotification& a, const LocalNotification& b) {
    return a.FireTime != b.FireTime ? a.FireTime < b.FireTime : a.Id < b.Id;
}

// Cut to the device's limit without splitting a character.
std::string Cut(std::string text) {
    if (text.size() <= Notifications::MaxTextBytes) return text;
    std::size_t end = Notifications::MaxTextBytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to the
    // character's first byte. With a three-byte character at 1023 to 1025, end goes from 1024 to
    // 1023 and the whole character is left out. Half of one would be invalid UTF-8, on which the
    // JSON dump in Write throws.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

}  // namespace

int Notifications::Schedule(const LocalNotification& notification) {
    if (notification.FireTime >= engine::DateTime::MaxValue()) {
        engine::Log::Warning("A notification at the end of the calendar was not scheduled");
        return 0;
    }
    Kept s = Kept::Read();
    // Notifications that are due but not yet delivered still take up room here.
    if (static_cast<int>(s.pending.size()) >= MaxPending) {
        engine::Log::Warning("The device keeps no more notifications for this game");
        return 0;
    }
    LocalNotification note = notification;
    note.Id = s.next;
    note.Title = Cut(std::move(note.Title));
    note.Text = Cut(std::move(note.Text));
    // Wraps before the int can overflow: INT_MAX - 2 is followed by INT_MAX - 1, and that by 1.
    // Thus 0 stays free to mean refused.
    s.next = s.next < INT_MAX - 1 ? s.next + 1 : 1;
    s.pending.push_back(std::move(note));
    s.Write();
    // Taken from the list because note has been moved from and s.next already points past this id.
    return s.pending.back().Id;
}

void Notifications::Cancel(int id) {
    Kept s = Kept::Read();
    const auto gone = std::remove_if(s.pending.begin(), s.pending.end(),
                                     [id](const LocalNotification& n) { return n.Id == id; });
    // An unknown or already delivered id costs no write to the preferences.
    if (gone == s.pending.end()) return;
    s.pending.erase(gone, s.pending.end());
    s.Write();
}

std::vector<LocalNotification> Notifications::Pending() {
    std::vector<LocalNotification> list = Kept::Read().pending;
    std::sort(list.begin(), list.end(), Earlier);
    return list;
}

int Notifications::DeliverDue() {
    Kept s = Kept::Read();
    // Read once, so that the whole pass judges by the same moment. A fire time equal to it is due,
    // as is one that passed while the game was closed.
    const engine::DateTime now = engine::DateTime::Now();
    std::vector<LocalNotification> due;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (it->FireTime <= now) {
            due.push_back(std::move(*it));
            it = s.pending.erase(it);
        } else {
            ++it;
        }
    }
    // Leaves the preferences unwritten on the many calls that find nothing due.
    if (due.empty()) return 0;
    // Saved before anything is shown, so a notification is not delivered again on the next run if
    // showing it breaks off.
    s.Write();
    std::sort(due.begin(), due.end(), Earlier);
    for (const LocalNotification& n : due) {
        // Recorded whether or not there is a screen to show it on.
        DeliveredList().push_back(n);
        if (StandInScreens* screens = StandInScreens::Current()) screens->ShowNotification(n);
    }
    return static_cast<int>(due.size());
}

const std::vector<LocalNotification>& Notifications::Delivered() {
    // A reference to the live list: later deliveries appear in it and Reset empties it, so copy it
    // to keep a snapshot.
    return DeliveredList();
}

void Notifications::Reset() {
    DeliveredList().clear();
}

}  // namespace platform

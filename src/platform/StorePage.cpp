#include "platform/StorePage.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Resources.h"
#include "platform/MainThread.h"
#include "platform/StandInScreens.h"

namespace platform {

namespace {

struct State {
    bool open = false;
    // Which opening a delayed close belongs to: a page opened again is not closed by the one before.
    int openings = 0;
    // No value means the settings were not read yet; an empty text means they were read and held
    // nothing usable, so the lookup and its error message are not repeated.
    std::optional<std::string> storeId;
};

State& Current() {
    static State state;
    return state;
}

std::string ReadStoreId() {
    const std::optional<nlohmann::json> settings = engine::Resources::LoadJson("Settings");
    if (!settings || !settings->is_object()) return {};
    auto store = settings->find("Store");
    if (store == settings->end() || !store->is_object()) return {};
    auto id = store->find("StoreID");
    if (id == store->end() || !id->is_string()) return {};
    return id->get<std::string>();
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The application's own events, as the phone's system raises them.
void Background(bool away) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return;
    // The way back mirrors the way out: focus is lost before the pause and regained after the
    // resume.
    if (away) {
        e->InjectAppFocus(false);
        e->InjectAppPause(true);
    } else {
        e->InjectAppPause(false);
        e->InjectAppFocus(true);
    }
}

}  // namespace

bool StorePage::IsStoreId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    // True where a part must begin. "a.b1" passes; "a..b" fails at the second dot, "a.1b" at the
    // digit, and "a." at the final return.
    bool partStart = true;
    for (char c : id) {
        if (c == '.') {
            if (partStart) return false;
            partStart = true;
            continue;
        }
        const bool ok = partStart ? IsLetter(c) : IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
        partStart = false;
    }
    return !partStart;
}

std::string StorePage::StoreId() {
    State& s = Current();
    if (!s.storeId) {
        s.storeId = ReadStoreId();
        if (s.storeId->empty()) {
            engine::Log::Error("The settings hold no store id (\"Store\": \"StoreID\")");
        } else if (!IsStoreId(*s.storeId)) {
            engine::Log::Error("The store id \"" + *s.storeId + "\" in the settings is not a store id");
            s.storeId = std::string();
        }
    }
    // An id put in by SetStoreId skips the block above, so it is checked here.
    return IsStoreId(*s.storeId) ? *s.storeId : std::string();
}

std::string StorePage::Address() {
    const std::string id = StoreId();
    return id.empty() ? std::string() : std::string(AddressPrefix) + id;
}

bool StorePage::IsOpen() {
    return Current().open;
}

int StorePage::OpenedCount() {
    return Current().openings;
}

void StorePage::Open() {
    State& s = Current();
    if (s.open) return;
    s.open = true;
    // If opening 1 is closed and the page opened again as 2, the timer of 1 finds 2 here and
    // leaves the page alone.
    const int opening = ++s.openings;
    Background(true);
    StandInScreens* screens = StandInScreens::Current();
    if (screens && screens->ShowStorePage(Address(), [] { Close(); })) return;
    MainThread::Post(
        [opening] {
            if (Current().openings == opening) Close();
        },
        UnseenSeconds);
}

void StorePage::Close() {
    State& s = Current();
    // Raises the return events once per opening, even if a callback or timer arrives after the
    // page has closed.
    if (!s.open) return;
    s.open = false;
    Background(false);
}

void StorePage::Reset() {
    Current() = State{};
}

void StorePage::SetStoreId(std::string id) {
    Current().storeId = std::move(id);
}

}  // namespace platform

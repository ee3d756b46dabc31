/*
 * Stands in for a push service: it answers dependency checks, gives out the device's token and
 * hands messages to listeners. A message comes from Deliver directly or from a file that ReadInbox
 * reads and ParseMessage accepts; it joins the waiting ones when the main-thread queue runs, and
 * HandOverWaiting passes it on once a listener exists. All of this shares one State. A token
 * listener is sent the token only if a check has made the app before it joins.
 */
#include "platform/Messaging.h"

#include <algorithm>
#include <deque>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "platform/MainThread.h"
#include "platform/StandInSettings.h"

namespace platform {

namespace {

// From a request to the service to its answer, in seconds of real time.
constexpr double Latency = 0.3;

struct State {
    // Null until a check has ended as Available; a later check with another result leaves it in
    // place.
    std::shared_ptr<const MessagingApp> app;
    // Listeners by id, in the order they joined.
    std::map<engine::ListenerId, Messaging::TokenHandler> tokenReceived;
    std::map<engine::ListenerId, Messaging::MessageHandler> messageReceived;
    // Shared by both maps and raised before use, so the first id is 1 and a removed listener's id
    // is not given again before Reset.
    engine::ListenerId nextId = 0;
    // What is in the inbox and is no file to read, named in the log once.
    std::set<std::filesystem::path> named;
    std::deque<PushMessage> waiting;
    int checks = 0;
};

State& Current() {
    static State state;
    return state;
}

DependencyStatus StatusOf(PushDependencies setting) {
    switch (setting) {
        case PushDependencies::Available:
            return DependencyStatus::Available;
        case PushDependencies::Missing:
            return DependencyStatus::UnavailableMissing;
        case PushDependencies::Disabled:
            return DependencyStatus::UnavailableDisabled;
        case PushDependencies::UpdateRequired:
            return DependencyStatus::UnavailableUpdateRequired;
        case PushDependencies::Other:
            break;
    }
    return DependencyStatus::UnavailableOther;
}

// The device's token: made once, kept in the preferences.
std::string DeviceToken() {
    engine::Preferences& prefs = engine::Preferences::Instance();
    std::string token = prefs.GetString(Messaging::PreferenceKey);
    if (token.empty()) {
        std::string a = engine::Guid::NewGuid().ToString();
        std::string b = engine::Guid::NewGuid().ToString();
        a.erase(std::remove(a.begin(), a.end(), '-'), a.end());
        b.erase(std::remove(b.begin(), b.end(), '-'), b.end());
        token = "standin:" + a + b;
        // Saved at once, so that the next run finds the same token.
        prefs.SetString(Messaging::PreferenceKey, token);
        prefs.Save();
    }
    return token;
}

void HandOverWaiting() {
    State& s = Current();
    while (!s.waiting.empty() && !s.messageReceived.empty()) {
        // Taken off the queue before any listener runs, so a nested call cannot hand over the same
        // message again.
        const MessageReceivedEventArgs args{std::move(s.waiting.front())};
        s.waiting.pop_front();
        // A copy: a listener may leave or join while it hears the message.
        const auto listeners = s.messageReceived;
        for (const auto& [id, handler] : listeners) {
            // The copy may hold a listener that an earlier one has just removed; the live map
            // decides whether it still hears this message.
            if (Current().messageReceived.count(id) && handler) handler(args);
        }
    }
}

// A single line of printable characters, at most max bytes; UTF-8 beyond ASCII is let through.
bool OneLine(std::string_view text, std::size_t max) {
    if (text.size() > max) return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        // A byte of UTF-8 such as 0xC3 is negative where char is signed and would count as below
        // 0x20; unsigned it is 195.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            break;
    }
    return "UnavailableOther";
}

std::shared_ptr<Operation<DependencyStatus>> Messaging::CheckAndFixDependenciesAsync() {
    ++Current().checks;
    auto op = Operation<DependencyStatus>::Make();
    // Read at the call, so a setting changed during the latency does not alter this answer.
    const DependencyStatus status = StatusOf(StandInSettings::Current().Push);
    MainThread::Post(
        [op, status] {
            // The app is set before the operation ends, so whoever hears Available already finds
            // DefaultInstance. Later checks keep the same instance.
            if (status == DependencyStatus::Available && !Current().app)
                Current().app = std::make_shared<const MessagingApp>(MessagingApp{"[DEFAULT]"});
            op->Succeed(status);
        },
        Latency);
    return op;
}

std::shared_ptr<const MessagingApp> Messaging::DefaultInstance() {
    return Current().app;
}

engine::ListenerId Messaging::AddTokenReceived(TokenHandler handler) {
    State& s = Current();
    const engine::ListenerId id = ++s.nextId;
    s.tokenReceived[id] = std::move(handler);
    // A new listener hears the device's token, once the service works.
    if (s.app) {
        MainThread::Post(
            [id] {
                // Looked up again by id: the listener may have left during the latency.
                auto it = Current().tokenReceived.find(id);
                if (it == Current().tokenReceived.end() || !it->second) return;
                // A copy, since a listener that removes itself would destroy the function it is
                // running in.
                const TokenHandler listener = it->second;
                listener(TokenReceivedEventArgs{DeviceToken()});
            },
            Latency);
    }
    return id;
}

void Messaging::RemoveTokenReceived(engine::ListenerId id) {
    Current().tokenReceived.erase(id);
}

engine::ListenerId Messaging::AddMessageReceived(MessageHandler handler) {
    State& s = Current();
    const engine::ListenerId id = ++s.nextId;
    s.messageReceived[id] = std::move(handler);
    // Posted, not called, so the caller has its id before the first message arrives; a second post
    // that finds nothing waiting does nothing.
    if (!s.waiting.empty()) MainThread::Post(HandOverWaiting);
    return id;
}

void Messaging::RemoveMessageReceived(engine::ListenerId id) {
    Current().messageReceived.erase(id);
}

void Messaging::Deliver(PushMessage message) {
    MainThread::Post([message = std::move(message)]() mutable {
        State& s = Current();
        s.waiting.push_back(std::move(message));
        // Over the limit the oldest messages go, so the newest survive a long time without a
        // listener.
        while (s.waiting.size() > MaxWaiting)
            s.waiting.pop_front();
        HandOverWaiting();
    });
}

// Returns the message, or nothing with the reason in why, which may be null. Only the sender is
// required: {"from":"a"} gives a message with the other fields empty, and keys not asked for are
// ignored.
std::optional<PushMessage> Messaging::ParseMessage(std::string_view text, std::string* why) {
    auto bad = [why](const char* reason) -> std::optional<PushMessage> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (text.size() > MaxMessageBytes) return bad("it is larger than 16 KiB");
    // The last argument turns exceptions off; malformed text comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return bad("it is not a JSON object");
    // An absent key is no error and leaves out as it was; a value of another type is one, so a
    // title of 5 refuses the message.
    auto textOf = [&json](const char* key, std::string& out) {
        auto it = json.find(key);
        if (it == json.end()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    PushMessage message;
    if (!textOf("from", message.From) || message.From.empty()) return bad("it has no sender (\"from\")");
    if (!OneLine(message.From, MaxSenderBytes))
        return bad("its sender is not one line of printable characters of at most 256 bytes");
    if (!textOf("title", message.Title) || !textOf("body", message.Body) ||
        !textOf("message_id", message.MessageId))
        return bad("its \"title\", \"body\" or \"message_id\" is not a text");
    if (auto data = json.find("data"); data != json.end()) {
        if (!data->is_object()) return bad("its \"data\" is not an object");
        for (const auto& [key, value] : data->items()) {
            // Values must be texts, not numbers or nested objects: {"n":"1"} passes, {"n":1} does
            // not.
            if (!value.is_string()) return bad("a value of its \"data\" is not a text");
            message.Data[key] = value.get<std::string>();
        }
    }
    return message;
}

// Lists the files first, then reads each, removes it and passes the good ones to Deliver. The
// result counts messages passed on, not yet heard: they reach listeners when the main-thread queue
// runs.
int Messaging::ReadInbox(const std::filesystem::path& folder) {
    std::error_code ec;
    // symlink_status does not follow links, so a folder that is itself a link is not read, nor is
    // a missing one.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec))) return 0;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".json") continue;
        // Only what lies in the folder itself: a link could lead anywhere.
        std::error_code statusError;
        const std::filesystem::file_status status = it->symlink_status(statusError);
        if (statusError) continue;
        if (std::filesystem::is_symlink(status)) {
            // The link goes, whatever it points at stays.
            std::error_code gone;
            std::filesystem::remove(path, gone);
            engine::Log::Warning("Push inbox: " + path.filename().string() +
                                 " was removed unread: it is a link, not a file of the inbox");
            continue;
        }
        if (!std::filesystem::is_regular_file(status)) {
            // insert reports true only for a new path, so reading the inbox again does not repeat
            // the warning.
            if (Current().named.insert(path).second)
                engine::Log::Warning("Push inbox: " + path.filename().string() +
                                     " is not a regular file; it is left alone");
            continue;
        }
        // The sort below compares names as text: 10.json comes before 2.json, so numbered files
        // need leading zeros to arrive in order.
        files.push_back(path);
    }
    // Oldest name first, so a sequence of files arrives in order.
    std::sort(files.begin(), files.end());
    int delivered = 0;
    for (const std::filesystem::path& path : files) {
        const engine::FileRead read = engine::ReadRegularFile(path, MaxMessageBytes);
        std::string why;
        std::optional<PushMessage> message;
        if (read) {
            message = ParseMessage(read.Text, &why);
        } else {
            why = read.Problem == engine::FileProblem::TooLarge ? "it is larger than 16 KiB" : read.Error;
        }
        // Read or not, a file is not read twice.
        std::filesystem::remove(path, ec);
        if (!message) {
            engine::Log::Warning("Push inbox: " + path.filename().string() + " was removed unread: " + why);
            continue;
        }
        Deliver(std::move(*message));
        ++delivered;
    }
    return delivered;
}

int Messaging::DependencyChecks() {
    return Current().checks;
}

std::string Messaging::Token() {
    return DeviceToken();
}

void Messaging::Reset() {
    // Listeners, waiting messages, the app and the count of checks go; the token stays in the
    // preferences.
    Current() = State{};
}

}  // namespace platform

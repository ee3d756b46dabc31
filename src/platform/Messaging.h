#pragma once
// The push-messaging service. The game first has the service check (and where it can, fix) what it
// depends on on the device; the answer, a dependency status, comes later on the main thread. Once
// the status is available the service's default application handle is there, and the game listens
// for the device's registration token and for messages. The service hands a new listener of tokens
// the device's token; messages that arrive while nobody listens wait for the first listener.
//
// The stand-in answers the dependency check as its settings say ("push"). Its token is made once
// for this installation and kept in the preferences ("StandIn.Push"), as a device keeps its own;
// it is a secret of this device, so the stand-in never writes it to the log. Messages come from
// tests (Deliver) and, on the desktop, from files dropped into the inbox folder of the user's data
// folder (ReadInbox): one JSON object per file ending in ".json", with the sender under "from" and
// optional "title", "body" and "data" (an object of texts). A file is read only when it is a
// regular file directly in that folder and at most MaxMessageBytes long; it is removed once read,
// whether it held a message or not, and one that does not hold one is named in the log.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "platform/Operation.h"

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
// "Available", "UnavailableMissing", ...
std::string_view DependencyStatusName(DependencyStatus status);

// The service's default application.
struct MessagingApp {
    std::string Name;
};

struct TokenReceivedEventArgs {
    std::string Token;
};

struct PushMessage {
    // Who sent it: the sender's id or the topic ("/topics/news").
    std::string From;
    std::string MessageId;
    std::string Title;
    std::string Body;
    std::map<std::string, std::string> Data;
};

struct MessageReceivedEventArgs {
    PushMessage Message;
};

class Messaging {
public:
    static constexpr const char* PreferenceKey = "StandIn.Push";
    // The inbox's name in the user's data folder.
    static constexpr const char* InboxFolder = "push-inbox";
    static constexpr std::size_t MaxMessageBytes = 16 * 1024;
    static constexpr std::size_t MaxSenderBytes = 256;
    // Messages kept for a listener that is not there yet; older ones give way.
    static constexpr std::size_t MaxWaiting = 64;

    // Checks the service's dependencies; the operation succeeds with their status.
    static std::shared_ptr<Operation<DependencyStatus>> CheckAndFixDependenciesAsync();
    // The default application; none before a check answered Available.
    static std::shared_ptr<const MessagingApp> DefaultInstance();

    using TokenHandler = std::function<void(const TokenReceivedEventArgs&)>;
    using MessageHandler = std::function<void(const MessageReceivedEventArgs&)>;
    static engine::ListenerId AddTokenReceived(TokenHandler handler);
    static void RemoveTokenReceived(engine::ListenerId id);
    static engine::ListenerId AddMessageReceived(MessageHandler handler);
    static void RemoveMessageReceived(engine::ListenerId id);

    // A message arrives from the service's servers (tests, the inbox): the listeners hear it on the
    // main thread.
    static void Deliver(PushMessage message);
    // Reads the inbox folder: each message in it is delivered, each file read is removed. Answers
    // how many messages were delivered.
    static int ReadInbox(const std::filesystem::path& folder);
    // The message that a file's text holds, or none (why says what is wrong).
    static std::optional<PushMessage> ParseMessage(std::string_view text, std::string* why);

    // What the stand-in has seen and holds (tests): the checks asked for, the device's token.
    static int DependencyChecks();
    static std::string Token();
    // No application, no listeners, nothing waiting, the counts back to zero (tests).
    static void Reset();
};

}  // namespace platform

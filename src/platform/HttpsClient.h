#pragma once
// GET requests over HTTPS, on libcurl. The requests of the running engine share one multi handle
// that the engine drives at the start of every frame on the main thread: the client has no thread
// of its own, and every request ends (its operation succeeds or fails) inside that frame step.
//
// What every request gets, whatever the caller asks: https:// only (no other scheme, no redirect
// followed), the server's certificate checked against the trusted certificates and its name against
// the address, a time-out for the connection and one for the whole request, and a cap on the reply's
// size. A reply with a status outside 200-299 is a failure. A success carries the reply's body.
//
// What is still in flight when the engine ends is dropped: its operation never ends.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/Operation.h"

namespace platform {

class HttpsClient {
public:
    struct Limits {
        long ConnectTimeoutMs = 10000;
        long TotalTimeoutMs = 20000;
        std::size_t MaxReplyBytes = 64 * 1024;
    };

    // The request, started at once. An address that is not https://, or a call without a running
    // engine, fails at once.
    static std::shared_ptr<Operation<std::string>> Get(const std::string& url);
    // Requests of the running engine still in flight.
    static int InFlight();

    // Trust only this certificate (PEM text) instead of the system's store: for a test server with a
    // certificate of its own (a text that holds none trusts nothing). None: the system's store again.
    // Host names are checked either way.
    static void SetTrustedCertificate(std::optional<std::string> pem);
    static Limits& CurrentLimits();
    // The system's store and the default limits (tests).
    static void Reset();
};

}  // namespace platform

#pragma once
// Whether the device can reach the internet, as the phone platforms report it: by the kind of
// connection, not by a request that went through. The desktop has no such report of its own; it
// counts as connected over the local network unless the program was told to play a device without a
// connection (--offline), which tests do too. Safe to read from any thread.

namespace platform {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Reachability {
public:
    static NetworkReachability Current();
    static bool InternetReachable() { return Current() != NetworkReachability::NotReachable; }

    // From now on the device reports no connection (true) or its own state again (false).
    static void SetOffline(bool offline);
    static bool Offline();
};

}  // namespace platform

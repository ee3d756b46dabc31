/*
 * Keeps one process-wide flag for a lost connection, which Current turns into a kind of
 * connection; relaxed atomics are enough because no other data is published through the flag.
 */
#include "platform/Reachability.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> offline{false};
}  // namespace

NetworkReachability Reachability::Current() {
    return offline.load(std::memory_order_relaxed) ? NetworkReachability::NotReachable
                                                   : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Reachability::SetOffline(bool value) {
    offline.store(value, std::memory_order_relaxed);
}

bool Reachability::Offline() {
    return offline.load(std::memory_order_relaxed);
}

}  // namespace platform

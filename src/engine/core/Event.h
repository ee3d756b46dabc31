#pragma once
// A multicast event. Listeners run in the order they joined; a listener may remove itself or others,
// or add new ones, while the event is being raised (new ones run from the next raise on).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    ListenerId Add(Handler handler) {
        ListenerId id = ++nextId;
        listeners.push_back({id, std::move(handler), true});
        return id;
    }
    // Removing an unknown or already removed id does nothing.
    void Remove(ListenerId id) {
        for (auto& l : listeners) {
            if (l.id == id) l.alive = false;
        }
        if (raising == 0) Compact();
    }
    void Clear() {
        for (auto& l : listeners)
            l.alive = false;
        if (raising == 0) Compact();
    }
    bool Empty() const {
        return std::none_of(listeners.begin(), listeners.end(), [](const Entry& e) { return e.alive; });
    }
    size_t Count() const {
        return static_cast<size_t>(
            std::count_if(listeners.begin(), listeners.end(), [](const Entry& e) { return e.alive; }));
    }

    void Invoke(Args... args) {
        ++raising;
        size_t n = listeners.size();  // listeners added while raising wait for the next raise
        for (size_t i = 0; i < n; ++i) {
            if (!listeners[i].alive) continue;
            Handler h = listeners[i].handler;  // copy: the vector may grow while h runs
            h(args...);
        }
        if (--raising == 0) Compact();
    }

private:
    struct Entry {
        ListenerId id;
        Handler handler;
        bool alive;
    };
    void Compact() {
        listeners.erase(
            std::remove_if(listeners.begin(), listeners.end(), [](const Entry& e) { return !e.alive; }),
            listeners.end());
    }
    std::vector<Entry> listeners;
    ListenerId nextId = 0;
    int raising = 0;
};

}  // namespace engine

/*
 * Holds actions until their moment and runs them at a frame's start. Post stamps an action with a
 * due time and stores it in the running engine's Queue, from which RunDue takes what is due, by
 * way of OnFrameStart or a direct call. Due times and the time they are compared with both come
 * from RealNow, and a mutex guards the list and its counter.
 */
#include "platform/MainThread.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/loop/EngineSystem.h"

namespace platform {

namespace {

double RealNow(engine::Engine& engine) {
    return engine.GetBackend().RealTime() - engine.Clock().startReal;
}

class Queue : public engine::EngineSystem {
public:
    void Add(std::function<void()> action, double due) {
        const std::lock_guard<std::mutex> lock(mutex);
        waiting.push_back({due, sequence++, std::move(action)});
    }
    int Count() {
        const std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(waiting.size());
    }
    void RunDue(double now) {
        std::vector<Entry> due;
        {
            // The lock ends before the actions run: one that calls Post would otherwise wait for a
            // mutex its own thread holds.
            const std::lock_guard<std::mutex> lock(mutex);
            // Entries still to wait move to the front, the due ones to the back: at 1.0, dues of
            // 0.9, 1.3 and 1.0 leave 1.3 waiting and take the other two.
            auto split = std::stable_partition(waiting.begin(), waiting.end(),
                                               [now](const Entry& e) { return e.due > now; });
            due.assign(std::make_move_iterator(split), std::make_move_iterator(waiting.end()));
            waiting.erase(split, waiting.end());
        }
        // Earliest first; answers posted for the same moment keep their order.
        std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
            // std::sort does not keep equal elements in order, so the counter given in Add
            // decides.
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        // An answer that posts another one puts it in the queue for a later frame.
        for (Entry& e : due)
            if (e.action) e.action();
    }
    void OnFrameStart() override {
        if (engine::Engine* engine = engine::Engine::CurrentOrNull()) RunDue(RealNow(*engine));
    }

private:
    struct Entry {
        double due;
        long long order;
        std::function<void()> action;
    };
    std::mutex mutex;
    std::vector<Entry> waiting;
    long long sequence = 0;
};

// The running engine's queue, added to it on first use; none without an engine.
Queue* Current(bool create) {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    if (!engine) return nullptr;
    if (Queue* q = engine->GetSystem<Queue>()) return q;
    return create ? engine->AddSystem(std::make_unique<Queue>()) : nullptr;
}

}  // namespace

void MainThread::Post(std::function<void()> action, double delaySeconds) {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    Queue* queue = Current(true);
    if (!queue || !engine) return;
    // A negative delay counts as none.
    queue->Add(std::move(action), RealNow(*engine) + std::max(0.0, delaySeconds));
}

int MainThread::Pending() {
    Queue* queue = Current(false);
    return queue ? queue->Count() : 0;
}

void MainThread::RunDue() {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    if (Queue* queue = Current(false); queue && engine) queue->RunDue(RealNow(*engine));
}

}  // namespace platform

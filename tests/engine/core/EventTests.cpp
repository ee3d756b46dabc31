#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(EventTest, ListenersChangedWhileRaising) {
    Event<int> event;
    std::string calls;
    ListenerId b = 0, c = 0;
    ListenerId a = event.Add([&](int) {
        calls += 'a';
        event.Remove(b);                        // a later listener: skipped already in this raise
        event.Add([&](int) { calls += 'n'; });  // joins from the next raise on
    });
    b = event.Add([&](int) { calls += 'b'; });
    c = event.Add([&](int) {
        calls += 'c';
        event.Remove(c);  // itself
    });
    event.Invoke(1);
    EXPECT_EQ(calls, "ac");
    EXPECT_EQ(event.Count(), 2u);

    calls.clear();
    event.Remove(a);
    event.Remove(a);  // twice is harmless
    event.Invoke(2);
    EXPECT_EQ(calls, "n");
    event.Clear();
    EXPECT_TRUE(event.Empty());
}

}  // namespace
}  // namespace engine

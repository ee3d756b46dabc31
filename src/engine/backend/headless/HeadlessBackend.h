#pragma once
// No window, no sound: a clock that only moves when told to.

#include "engine/loop/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    // A benchmark that measures how work spreads over frames by the machine's clock passes false.
    explicit HeadlessBackend(bool deterministic = true) : deterministic(deterministic) {}

    double RealTime() override { return now; }
    void Advance(double seconds) override { now += seconds; }
    bool Deterministic() const override { return deterministic; }

private:
    double now = 0;
    bool deterministic;
};

}  // namespace engine

#pragma once
// No window, no sound: a clock that only moves when told to.

#include "engine/loop/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    double RealTime() override { return now; }
    void Advance(double seconds) override { now += seconds; }

private:
    double now = 0;
};

}  // namespace engine

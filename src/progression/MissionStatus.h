#pragma once
// One mission of a set and where it stands: the events counted in the current run, and whether its
// completion was announced in a run and ticked on the review (both also set when a completion is
// read back from the saved game).

#include <string>

#include "progression/Mission.h"

namespace game {

class MissionStatus {
public:
    game::Mission Mission;
    int Progress = 0;
    bool ShownCompleted = false;
    bool ShownCompletedOnSet = false;

    bool Completed() const { return ShownCompleted || Progress >= Mission.Count; }
    // The mission's line in the current language: the term "Mission." + the kind's name (+ ".1" for a
    // target of exactly 1), every "{C}" in it replaced by the target.
    std::string Text() const;
    // The term that Text translates.
    std::string Term() const;
};

}  // namespace game

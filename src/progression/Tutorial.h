#pragma once
// The swipe tutorial, on the trigger area of the tutorial section. While the character is in the
// area the tutorial view is up and, whenever the character stands still, plays the one hint that
// fits where it stands: swipe up toward a coin above, down onto a breakable block below, or right or
// left toward a way down. Leaving the area completes the tutorial; the routine hides the view on its
// next pass. The view, the in-game buttons and the game's state come through TutorialHost.

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "world/Coord.h"

namespace game {

class Digger;
class WorldObject;

class Tutorial : public engine::Component {
public:
    // The section template's trigger area that gets this component.
    static constexpr const char* TriggerName = "Tutorial";
    // The hint timelines of the tutorial view.
    static constexpr const char* SwipeUp = "SwipeUp";
    static constexpr const char* SwipeDown = "SwipeDown";
    static constexpr const char* SwipeRight = "SwipeRight";
    static constexpr const char* SwipeLeft = "SwipeLeft";

    struct Hint {
        const char* Name = nullptr;
        // Real seconds the character must stand in one cell before the hint plays.
        float Wait = 0;
    };

    void OnContactBegan(engine::Collider& other) override;
    void OnContactEnded(engine::Collider& other) override;
    void OnDeactivated() override;

    // Waits for the game and the character, shows the view and plays hints once per frame until
    // the tutorial is complete, then hides the view.
    engine::Routine TutorialRoutine();
    // Plays the hint once the character has stood in one cell for wait real seconds; a move cancels it.
    engine::Routine TutorialSequence(float wait, std::string name);

    // The first fitting hint for a character where it stands: a coin right above, a block it can
    // break right below, a way down to the right, to the left; none when nothing fits.
    static std::optional<Hint> ChooseHint(WorldObject* character);
    // Walking from wo's cell in direction, a cell that wo can enter with empty or breakable ground
    // under it comes before any block wo cannot break and before the world's edge.
    static bool PathDown(WorldObject* wo, engine::Vector3 direction);

private:
    bool CharacterStillAt(const Coord& cell) const;

    engine::Ref<Digger> character;
    engine::RoutineHandle routine;
    // This area put the view up and has not taken it down yet.
    bool showing = false;
};

}  // namespace game

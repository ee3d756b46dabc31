#pragma once
// The escape after the final boss falls: the character is swapped for an outro copy of its model, the
// chicken runs off to the right, the in-run screens step aside and the ending sequence plays; the
// sequence calls SinkRurav at the moment the structure starts to sink. Then the game is saved, the
// freed character's pop-up waits for its play button, the next character is picked and the
// end-of-run screen opens.

#include <functional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class Timeline;
}  // namespace engine

namespace game {

class Ending : public engine::Component {
public:
    engine::Ref<engine::Timeline> EndingSequence;
    // Scenery that sinks with the structure.
    std::vector<engine::Ref<engine::Object>> RuravSinks;
    // Sinking depth (units) over time (seconds); its last key's time is the duration.
    engine::AnimationCurve SinkCurve;
    // Holds the character's model during the cutscene; inactive until used.
    engine::Ref<engine::Object> CharacterOutro;
    // Draws the current character's model under the object given (the model is built from its recipe,
    // there being no general copy of an object tree); without it the outro holder stays empty.
    std::function<void(engine::Object& copy)> BuildCharacterModel;

    void OnCreated() override;
    void OnStarted() override;

    engine::Routine EndingRoutine();
    void DoEnding();
    void SinkRurav();
    void SwapCharacter();

    bool Running() const { return running; }
    // Endings that reached the end-of-run screen since the program started, for the simulation.
    static inline int TotalFinished = 0;
    bool Sinking() const { return sinkRoutine.IsRunning(); }

private:
    engine::Routine EscapeChickenRoutine();
    engine::Routine SinkRuravRoutine();

    engine::RoutineHandle sinkRoutine;
    bool running = false;
};

}  // namespace game

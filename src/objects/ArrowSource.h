#pragma once
// The shooter block: it fires fireballs along its direction on a repeating rhythm, each shot a third
// of a second after its wind-up starts. It keeps its own idle fireballs and makes a new one only when
// none is idle. Broken or disarmed, it never fires again, not even a shot already winding up.

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "world/BeatBlocks.h"
#include "world/Recyclable.h"

namespace engine {
class AudioSource;
class LegacyAnimation;
class Timeline;
}  // namespace engine

namespace game {

class Fireball;

class ArrowSource : public ShooterBlock, public Recyclable {
public:
    // The time from the start of a wind-up to the shot.
    static constexpr float WindUpSeconds = 1.0f / 3.0f;

    engine::PrefabRef BulletTemplate;
    float Speed = 2;
    engine::Vector3 Direction = engine::Vector3::Right();
    // Shot sounds, played in turn.
    std::vector<engine::Ref<engine::AudioSource>> FireAudio;
    // The wind-up, restarted at each shot: a sequence, or a clip of the block's own.
    engine::Ref<engine::Timeline> FireSequence;
    engine::Ref<engine::LegacyAnimation> WindUpAnimation;

    // The next shot of a rhythm after physics-step time now: the start of the current cycle plus the
    // running sums of the gaps, the first that lies after now. The largest float for an empty rhythm.
    static float NextShotAfter(const std::vector<float>& period, float offset, float now);
    void CalcNextTime();
    float NextTime() const { return nextTime; }
    engine::Routine FireRoutine();
    // Takes a spent fireball back among the idle ones.
    void Pool(Fireball* arrow);
    void UnPool(Fireball* arrow);
    int IdleFireballs() const;

    void OnStarted() override;
    void OnPhysicsTick() override;
    void Flip() override { Direction = -Direction; }
    void OnRecycled() override;

private:
    Fireball* TakeFireball();

    int fireAudioIndex = 0;
    float nextTime = std::numeric_limits<float>::max();
    std::vector<engine::Ref<Fireball>> pool;
};

}  // namespace game

/*
 * Schedules shots on the physics clock and launches fireballs from a reusable pool. Each physics
 * tick compares the time with nextTime; when a shot is due, the following one is scheduled and a
 * routine plays the sound and wind-up, waits, then fires. Several such routines can overlap if the
 * rhythm is shorter than the wind-up.
 */
#include "objects/ArrowSource.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "objects/Fireball.h"

namespace game {

float ArrowSource::NextShotAfter(const std::vector<float>& period, float offset, float now) {
    const float sum = std::accumulate(period.begin(), period.end(), 0.0f);
    // Written as a negation so that a NaN sum is caught along with empty, zero and negative ones,
    // before the division.
    if (!(sum > 0)) return std::numeric_limits<float>::max();
    // Jumps straight to the current cycle. With gaps 1 and 2, offset 0.5 and now 4, the cycle
    // starts at 3.5 and adding the first gap gives 4.5.
    float next = offset + sum * std::floor((now - offset) / sum);
    for (float gap : period) {
        if (next > now) break;
        next += gap;
    }
    return next;
}

void ArrowSource::CalcNextTime() {
    nextTime = NextShotAfter(Period, Offset, engine::Time::FixedTime());
}

void ArrowSource::OnStarted() {
    CalcNextTime();
}

void ArrowSource::OnRecycled() {
    fireAudioIndex = 0;
    // Drops only the references; the fireballs themselves are not destroyed here.
    pool.clear();
    CalcNextTime();
}

void ArrowSource::OnPhysicsTick() {
    if (Broken() || Disarmed) return;
    if (engine::Object* content = FlipContent.Get()) {
        const bool left = Direction.x < -0.5f;
        content->SetLocalRotation(engine::Quaternion::Euler(0, left ? 180.0f : 0.0f, 0));
    }
    if (engine::Time::FixedTime() >= nextTime) {
        // The new time lies after now, so a late tick fires once and skips missed shots.
        CalcNextTime();
        StartRoutine(FireRoutine());
    }
}

engine::Routine ArrowSource::FireRoutine() {
    if (!FireAudio.empty()) {
        fireAudioIndex %= static_cast<int>(FireAudio.size());
        if (engine::AudioSource* audio = FireAudio[fireAudioIndex].Get()) audio->Play();
        fireAudioIndex = (fireAudioIndex + 1) % static_cast<int>(FireAudio.size());
    }
    if (engine::Timeline* windUpSequence = FireSequence.Get()) {
        windUpSequence->Stop();
        windUpSequence->Play();
    }
    if (engine::LegacyAnimation* windUp = WindUpAnimation.Get()) {
        windUp->Stop();
        windUp->Play();
    }
    if (DebugLog) engine::Log::Info("Fire wait", &Owner());
    const float start = engine::Time::FixedTime();
    // The small tolerance absorbs float rounding, which could otherwise cost one extra physics
    // step.
    while (engine::Time::FixedTime() - start < WindUpSeconds - 1e-4f)
        co_await engine::NextPhysicsStep();
    if (Broken() || Disarmed) co_return;
    if (DebugLog) engine::Log::Info("Fire", &Owner());
    Fireball* fireball = TakeFireball();
    if (!fireball) co_return;
    // Parent first, then position, since a change of parent can move the object; Fire comes last,
    // once it is in place.
    fireball->Owner().SetParent(Owner().Parent(), false);
    fireball->Owner().SetPosition(Owner().Position());
    fireball->Fire(this, Direction, Speed);
}

Fireball* ArrowSource::TakeFireball() {
    // Takes the latest returned fireball first and discards references that have become null.
    while (!pool.empty()) {
        engine::Ref<Fireball> last = pool.back();
        pool.pop_back();
        if (Fireball* fireball = last.Get()) return fireball;
    }
    if (!BulletTemplate) return nullptr;
    engine::Object* copy = engine::Instantiate(BulletTemplate, Owner().Parent());
    return copy ? copy->GetComponent<Fireball>() : nullptr;
}

// Duplicates are not filtered, so a fireball must be handed back once per flight, or two shots
// could take the same one.
void ArrowSource::Pool(Fireball* arrow) {
    if (arrow) pool.emplace_back(arrow);
}

void ArrowSource::UnPool(Fireball* arrow) {
    std::erase_if(pool, [arrow](const engine::Ref<Fireball>& f) { return f.Get() == arrow; });
}

// Counts only live references, so it can be less than the pool's size.
int ArrowSource::IdleFireballs() const {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](const auto& f) { return f.Get(); }));
}

}  // namespace game

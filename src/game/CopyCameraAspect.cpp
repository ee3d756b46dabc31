/*
 * Each tick copies the source camera's aspect and orthographic size to the target, writing only
 * values that differ, and waits while either is missing.
 */
#include "game/CopyCameraAspect.h"

#include "engine/render/Camera.h"

namespace game {

void CopyCameraAspect::OnTick() {
    const engine::Camera* source = Source.Get();
    engine::Camera* target = Target.Get();
    if (!source || !target) return;
    if (target->Aspect() != source->Aspect()) target->SetAspect(source->Aspect());
    if (target->OrthographicSize() != source->OrthographicSize())
        target->SetOrthographicSize(source->OrthographicSize());
}

}  // namespace game

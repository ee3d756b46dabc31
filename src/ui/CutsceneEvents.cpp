/*
 * Carries out timeline events on the object that owns their track. The camera, the typing sound
 * and the day cycle are looked up at each use and may be null, in which case that step is skipped.
 * Updates work from the time since the trigger, mostly as a fraction of the event's length. The
 * camera, overlay and text events undo their effect on stop and on finish alike.
 */
#include "ui/CutsceneEvents.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Object.h"
#include "game/GameCamera.h"
#include "game/Tween.h"
#include "ui/BoundingBox.h"
#include "ui/Gui.h"
#include "ui/GuiHost.h"
#include "world/WorldHost.h"

namespace game {

namespace {

// The host's camera callback may be unset, so it is tested before the call. The rig is then sought
// from the camera's object up through its parents.
GameCamera* TheGameCamera() {
    const GuiHost* host = GuiHost::HasInstance() ? GuiHost::GetInstance() : nullptr;
    engine::Camera* camera = host && host->GameCamera ? host->GameCamera() : nullptr;
    return camera ? camera->Owner().GetComponentInParent<GameCamera>() : nullptr;
}

engine::AudioSource* TypingSound() {
    return Gui::HasInstance() ? Gui::Instance().TextLoop.Get() : nullptr;
}

WorldCustomizer* TheDayCycle() {
    const WorldHost* host = WorldHost::Find();
    return host ? host->CurrentCustomizer() : nullptr;
}

// How far into an event t is, from 0 to 1; an event of no length is over at once.
float Progress(float t, float length) {
    // The test also keeps a zero length from dividing by zero.
    return length > 0 ? t / length : 1;
}

// Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int RoundHalfToEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

void FCameraFrameEvent::Frame() {
    GameCamera* rig = TheGameCamera();
    engine::Object* subject = Owner();
    if (!rig) return;
    // Set anew at each update; an owner without a 2D collider leaves the target empty.
    rig->TargetFrame = subject ? subject->GetComponent<engine::Collider2D>() : nullptr;
    if (JumpToFrame) rig->Focus();
}

void FCameraFrameEvent::Release() {
    if (GameCamera* rig = TheGameCamera()) rig->TargetFrame.Reset();
}

void FWorldTexturesEvent::OnUpdate(float t) {
    WorldCustomizer* day = TheDayCycle();
    if (!day) return;
    day->CustomKeyframe = Keyframe;
    day->CustomKeyframeAlpha = Curve.Evaluate(Progress(t, Length()));
}

void FWorldTexturesEvent::Clear() {
    if (WorldCustomizer* day = TheDayCycle()) day->CustomKeyframe = WorldKeyframe{};
}

void FTweenBoundingBoxEvent::Apply(float t) {
    engine::Object* subject = Owner();
    const engine::Object* target = Target.Get();
    BoundingBox* box = subject ? subject->GetComponent<BoundingBox>() : nullptr;
    if (!box || !target) return;
    // The clamp holds the frame between its two ends even if t runs past the event's length.
    const float s = std::clamp(Tween::CubicEaseInOut(Progress(t, Length()), 0, 1, 1), 0.0f, 1.0f);
    const engine::Vector3 from = subject->Position();
    const engine::Vector3 centre = from + (target->Position() - from) * s;
    const engine::Vector3 a = subject->LocalScale();
    // The scales serve as sizes: a width of 4 going to 10 is 7 at s = 0.5.
    const engine::Vector3 size = a + (target->LocalScale() - a) * s;
    box->ApplyWithBounds(engine::Bounds(centre, {size.x, size.y, 0}));
}

// Looks back from the cut for the nearest bracket; an opening one means the cut falls inside a
// tag, which is then left out whole. For "a<b>c", a count of 3 gives "a" and a count of 4 gives
// "a<b>". Negative counts show nothing, and counts past the end show the whole text.
std::string FTypeTextMeshEvent::Typed(const std::string& text, int count) {
    const size_t n = std::min(text.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = n; i-- > 0;) {
        if (text[i] == '>') break;
        if (text[i] == '<') return text.substr(0, i);
    }
    return text.substr(0, n);
}

// Runs again at each trigger, so a text changed since initialization is the one typed out and
// later restored.
void FTypeTextMeshEvent::TakeText() {
    engine::Object* subject = Owner();
    textMesh = subject ? subject->GetComponent<engine::TextRenderer>() : nullptr;
    if (engine::TextRenderer* text = textMesh.Get()) initialText = text->Text();
}

void FTypeTextMeshEvent::OnUpdate(float t) {
    engine::TextRenderer* text = textMesh.Get();
    if (!text) return;
    // Starting the sound whenever it is found silent also brings it back after a pause has stopped
    // it.
    if (engine::AudioSource* sound = TypingSound(); sound && !sound->IsPlaying()) sound->Play();
    // An event of no length has typed everything at once.
    const int due = RoundHalfToEven(Progress(t, Length()) * static_cast<float>(initialText.size()));
    text->SetText(Typed(initialText, due));
}

void FTypeTextMeshEvent::Restore() {
    if (engine::TextRenderer* text = textMesh.Get()) text->SetText(initialText);
    StopSound();
}

void FTypeTextMeshEvent::StopSound() {
    if (engine::AudioSource* sound = TypingSound()) sound->Stop();
}

// The frames left after ClipStart: a 2-second clip at Speed 1 and 60 frames a second, with
// ClipStart 30, gives 120 - 30 = 90. The early return keeps a zero Speed out of the division.
int FPlayLegacyAnimationEvent::MaxLengthFrames() const {
    if (!Clip || Speed == 0) return 0;
    return RoundHalfToEven(Clip->Length() / Speed * static_cast<float>(FrameRate())) - ClipStart;
}

void FPlayLegacyAnimationEvent::OnUpdate(float t) {
    engine::Object* subject = Owner();
    if (!Clip || !subject) return;
    // Speed scales only the elapsed time, not the offset: with Speed 2, ClipStart 30 and 60 frames
    // a second, t = 1 samples the clip at 2.5 seconds.
    Clip->SampleOn(*subject, Speed * t + static_cast<float>(ClipStart) / static_cast<float>(FrameRate()));
}

}  // namespace game

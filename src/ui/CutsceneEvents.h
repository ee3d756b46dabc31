#pragma once
// The game's own events for cutscene timelines: framing the game camera on an object, laying a
// keyframe of pictures over the day cycle, moving and resizing a screen's fitted frame, typing a text
// out letter by letter, and scrubbing an animation clip. Each is placed on a timeline track whose
// owner object it acts on.

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/TimelineEvent.h"
#include "engine/scene/Ref.h"
#include "world/WorldCustomizer.h"

namespace engine {
class TextRenderer;
}

namespace game {

// Frames the game camera on the owner's 2D collider while it runs; snaps to it at every update with
// JumpToFrame, else the camera glides there. Afterwards the camera follows the character again.
class FCameraFrameEvent : public engine::TimelineEvent {
public:
    using TimelineEvent::TimelineEvent;
    bool JumpToFrame = true;

protected:
    void OnTrigger(float t) override { Frame(); }
    void OnUpdate(float t) override { Frame(); }
    void OnStop() override { Release(); }
    void OnFinish() override { Release(); }

private:
    void Frame();
    void Release();
};

// Lays Keyframe over the day cycle in use, as strongly as Curve says at each point of the event (0 its
// start, 1 its end). Afterwards the overlay is an empty keyframe, whatever the curve's last value; the
// strength stays where the curve left it.
class FWorldTexturesEvent : public engine::TimelineEvent {
public:
    using TimelineEvent::TimelineEvent;
    WorldKeyframe Keyframe;
    engine::AnimationCurve Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);

protected:
    void OnUpdate(float t) override;
    void OnStop() override { Clear(); }
    void OnFinish() override { Clear(); }

private:
    void Clear();
};

// Eases the owner's fitted frame from the owner's own place and size to Target's.
class FTweenBoundingBoxEvent : public engine::TimelineEvent {
public:
    using TimelineEvent::TimelineEvent;
    engine::Ref<engine::Object> Target;

protected:
    void OnTrigger(float t) override { Apply(t); }
    void OnUpdate(float t) override { Apply(t); }

private:
    void Apply(float t);
};

// Types the owner's text out over the event's length, never showing half a markup tag, with the GUI's
// typing sound; the whole text is back when the event ends or is stopped.
class FTypeTextMeshEvent : public engine::TimelineEvent {
public:
    using TimelineEvent::TimelineEvent;
    std::string initialText;
    engine::Ref<engine::TextRenderer> textMesh;

    // The part of text shown once count characters are due.
    static std::string Typed(const std::string& text, int count);

protected:
    void OnInitialize() override { TakeText(); }
    void OnTrigger(float t) override { TakeText(); }
    void OnUpdate(float t) override;
    void OnPause() override { StopSound(); }
    void OnStop() override { Restore(); }
    void OnFinish() override { Restore(); }

private:
    void TakeText();
    void Restore();
    static void StopSound();
};

// Samples Clip on the owner at Speed x the time since the trigger, from ClipStart frames in.
class FPlayLegacyAnimationEvent : public engine::TimelineEvent {
public:
    using TimelineEvent::TimelineEvent;
    engine::ClipRef Clip;
    int ClipStart = 0;
    float Speed = 1;

    std::string Label() const { return Clip ? Clip->Name() : "!Missing!"; }
    int MinLengthFrames() const { return 1; }
    int MaxLengthFrames() const;

protected:
    void OnUpdate(float t) override;
};

}  // namespace game

#pragma once
// Base of every screen and control of the interface. A view knows its parent view, owns the timelines
// on its direct children (keyed by the child's name without a trailing "Sequence"), shows and hides by
// switching its other children on and off, keeps a screen rectangle for focus navigation and receives
// touch, hover and back-request calls from the Gui. Its own object always stays active, so a hidden
// view keeps ticking and running its routines.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Collider;
class Collider2D;
class Timeline;
}  // namespace engine

namespace game {

class GuiView : public engine::Component {
public:
    static constexpr std::string_view IntroSequence = "Intro";
    static constexpr std::string_view OutroSequence = "Outro";

    // Depth order: screen fitting puts the view's plane at z = -ZIndex.
    int ZIndex = 0;

    void OnCreated() override;
    void OnStarted() override {}
    void OnTick() override;
    // Only a view without a parent view looks for one again; an existing parent is kept.
    void OnParentChanged() override;

    virtual void Show();
    virtual void Hide();
    virtual void ShowAnimated();
    virtual void HideAnimated();
    virtual void UpdateText() {}
    virtual void Message(const std::string& text) {}
    virtual bool OnTouchBegan(int index, const engine::Vector3& position) { return false; }
    virtual bool OnTouchEnded(int index, const engine::Vector3& position, bool inside) { return false; }
    virtual void OnTouchCancel(int index) {}
    // Also called with zero when the view gains or loses the focus.
    virtual void OnHoverBegan(const engine::Vector3& position) {}
    virtual void OnHoverEnded(const engine::Vector3& position) {}
    // Reacts to the back request; the result is not used by the Gui.
    virtual bool OnMenuButton() { return false; }
    // Whether the view takes the back request now.
    virtual bool HandlesMenuButton() { return false; }

    // Timelines. The current one is the last started by Play or a GoTo operation; its end action runs
    // at most once: when it finishes, or when it is stopped or superseded.
    void Play(const std::string& name, std::function<void()> onSequenceEnd = {});
    // Plays and waits for the end action; ends at once when the view has no such timeline.
    engine::Routine PlayInRoutine(std::string name);
    void StopCurrentSequence();
    // Plays beside the current timeline, leaving it and its end action alone.
    void PlaySingle(const std::string& name);
    void StopSingle(const std::string& name);
    void GoToLastFrameSingle(const std::string& name);
    void GoToFirstFrame(const std::string& name);
    void GoToLastFrame(const std::string& name);
    // On frame length * share, halves rounded to even.
    void GoToFrameProportional(const std::string& name, float share);
    void PauseCurrentSequence();
    void ResumeCurrentSequence();
    bool IsPlayingSequence(const std::string& name) const;
    bool IsPlayingSingle(const std::string& name) const;
    bool HasSequence(const std::string& name) const;
    engine::Timeline* GetSequence(const std::string& name) const;
    engine::Timeline* CurrentSequence() const { return lastSequence.Get(); }
    const std::map<std::string, engine::Ref<engine::Timeline>, std::less<>>& Sequences() const {
        return sequences;
    }

    // Recomputes the screen rectangle in pixels; "nowhere" without a usable collider.
    void UpdateBounds(const engine::Camera& camera);
    const engine::Bounds& Bounds() const { return bounds; }
    static constexpr engine::Vector3 NowhereCenter{-10000, -10000, -10000};
    // Fits the view with every enabled bounding box below it, inactive objects included.
    void ApplyBoundingBox();
    engine::Routine ShowAnimatedInNextFrame();

    bool Visible() const { return visible; }
    // Also opens the game input's gate, as every show and hide does.
    void SetVisible(bool value);
    bool TouchEnabled() const { return touchEnabled; }
    // Switches the 2D collider with it.
    void SetTouchEnabled(bool value);
    // This view and every view up the parent chain take touches.
    bool TouchEnabledInHierarchy() const;
    bool Hiding() const { return hiding; }
    void SetHiding(bool value) { hiding = value; }
    bool IsPlaying() const;
    GuiView* Parent() const { return parent.Get(); }
    engine::Collider* Collider() const { return collider3D.Get(); }
    engine::Collider2D* Collider2D() const { return collider2D.Get(); }
    // World bounds of the 2D collider, else of the 3D one.
    engine::Bounds ColliderBounds() const;
    // The direct children that carry no timeline.
    const std::vector<engine::Ref<engine::Object>>& ContentChildren() const { return children; }

private:
    GuiView* FindParentView() const;
    void SetChildrenActive(bool value);
    void CreateTestGui();
    // The timeline of that name, logging the error when there is none.
    engine::Timeline* SequenceOrError(const std::string& name) const;

    bool touchEnabled = true;
    std::vector<engine::Ref<engine::Object>> children;
    engine::Ref<engine::Timeline> lastSequence;
    std::function<void()> onSequenceEnd;
    bool visible = false;
    bool hiding = false;
    engine::Ref<GuiView> parent;
    std::map<std::string, engine::Ref<engine::Timeline>, std::less<>> sequences;
    engine::Bounds bounds{NowhereCenter, engine::Vector3::Zero()};
    engine::Ref<engine::Collider> collider3D;
    engine::Ref<engine::Collider2D> collider2D;
};

}  // namespace game

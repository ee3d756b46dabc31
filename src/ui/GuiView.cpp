/*
 * Keeps a view's shown state, touch state, timelines and place on screen. OnCreated sorts the
 * object's children: those with a timeline go into sequences, switched off, and the rest into
 * children, which Show and Hide switch. Play makes one timeline current through lastSequence and
 * stores an end action; OnTick runs that action when the timeline stands at its end, and
 * StopCurrentSequence runs it when the timeline is cut short. HideAnimated relies on this, as its
 * end action is the actual Hide. The Single methods work on a timeline without making it current.
 */
#include "ui/GuiView.h"

#include "engine/anim/Timeline.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "player/GameInput.h"
#include "ui/BoundingBox.h"
#include "ui/Gui.h"
#include "ui/GuiViews.h"

namespace game {

namespace {
constexpr std::string_view SequenceSuffix = "Sequence";

// "IntroSequence" gives "Intro"; a name without the suffix is its own key.
std::string SequenceKey(const std::string& objectName) {
    if (objectName.ends_with(SequenceSuffix))
        return objectName.substr(0, objectName.size() - SequenceSuffix.size());
    return objectName;
}
}  // namespace

void GuiView::OnCreated() {
    collider3D.Reset();
    for (engine::Collider* c : Owner().GetComponents<engine::Collider>()) {
        if (!c->Is2D()) {
            collider3D = c;
            break;
        }
    }
    collider2D = Owner().GetComponent<engine::Collider2D>();
    sequences.clear();
    children.clear();

    parent = FindParentView();

    std::vector<engine::Object*> kids = Owner().Children();
    for (engine::Object* child : kids) {
        if (auto* timeline = child->GetComponent<engine::Timeline>()) {
            sequences[SequenceKey(child->Name())] = timeline;
            timeline->Initialize();
            child->SetActive(false);
        } else {
            children.emplace_back(child);
        }
    }

    ApplyBoundingBox();

    // Only a root view goes on: in the one loaded scene without a Gui it gets a test one, and with
    // a Gui and a registry it starts hidden.
    if (Owner().Parent() != nullptr) return;
    auto& scenes = engine::SceneManager::Instance();
    if (scenes.LoadedCount() == 1 && !Gui::HasInstance()) {
        CreateTestGui();
    } else if (Gui::HasInstance() && Gui::Views) {
        // A view of a separately loaded view scene fills the registry field named like its scene.
        if (engine::Scene* scene = Owner().GetScene(); scene && Gui::Views->Has(scene->Name()))
            Gui::Views->Assign(scene->Name(), this);
        Hide();
    }
}

void GuiView::CreateTestGui() {
    // Trying one view on its own: give it a GUI to live in.
    engine::Log::Info("Create test Gui");
    engine::Object* root = engine::Object::Create("Gui");
    auto* gui = root->AddComponent<Gui>();
    root->AddComponent<engine::AudioListener>();
    engine::Object* cameraObject = engine::Object::Create("GuiCamera", root);
    cameraObject->SetPosition(Owner().Position() + engine::Vector3(0, 0, -15));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetCullingMask(engine::Layers::GetMask("UI"));
    gui->GuiCamera = camera;
    Owner().SetParent(root);
    StartRoutine(ShowAnimatedInNextFrame());
}

GuiView* GuiView::FindParentView() const {
    for (engine::Object* o = Owner().Parent(); o; o = o->Parent()) {
        if (auto* view = o->GetComponent<GuiView>()) return view;
    }
    return nullptr;
}

void GuiView::OnParentChanged() {
    if (!parent) parent = FindParentView();
}

void GuiView::OnTick() {
    engine::Timeline* current = lastSequence.Get();
    // A pause midway does not count as the end, as the frame must also equal the length.
    if (current && onSequenceEnd && !current->IsPlaying() && current->Frame() == current->Length()) {
        // Taken out and cleared before the call, since the action may Play another sequence and
        // store a new end action that a later clear would wipe.
        auto action = std::move(onSequenceEnd);
        onSequenceEnd = nullptr;
        action();
    }
}

void GuiView::SetChildrenActive(bool value) {
    for (const auto& child : children) {
        if (engine::Object* o = child.Get()) o->SetActive(value);
    }
}

void GuiView::Show() {
    SetTouchEnabled(true);
    hiding = false;
    SetVisible(true);
    SetChildrenActive(true);
}

void GuiView::Hide() {
    hiding = false;
    SetVisible(false);
    SetChildrenActive(false);
}

void GuiView::ShowAnimated() {
    // Cutting a hide short completes it first (its end action is the hide).
    if (hiding) StopCurrentSequence();
    // Must follow the stop above, whose end action hides the view.
    Show();
    // Checked first because Play logs an error for a missing timeline, and a view may do without
    // an intro.
    if (HasSequence(std::string(IntroSequence))) Play(std::string(IntroSequence));
}

void GuiView::HideAnimated() {
    if (!visible || hiding) return;
    hiding = true;
    // Touches are cut off at once, while the view stays visible until the outro ends.
    SetTouchEnabled(false);
    if (!HasSequence(std::string(OutroSequence))) {
        Hide();
        return;
    }
    Play(std::string(OutroSequence), [this] { Hide(); });
}

void GuiView::SetVisible(bool value) {
    visible = value;
    // Game input follows Gui::Active, not the value passed for this one view.
    if (GameInput::HasInstance()) GameInput::Instance().SetEnabled(!Gui::Active);
}

void GuiView::SetTouchEnabled(bool value) {
    touchEnabled = value;
    if (engine::Collider2D* c = collider2D.Get()) c->SetEnabled(value);
}

bool GuiView::TouchEnabledInHierarchy() const {
    for (const GuiView* v = this; v; v = v->Parent()) {
        if (!v->touchEnabled) return false;
    }
    return true;
}

bool GuiView::IsPlaying() const {
    const engine::Timeline* current = lastSequence.Get();
    return current && current->IsPlaying();
}

engine::Bounds GuiView::ColliderBounds() const {
    if (const engine::Collider2D* c = collider2D.Get()) return c->GetBounds();
    if (const engine::Collider* c = collider3D.Get()) return c->GetBounds();
    return {};
}

// Timelines.

engine::Timeline* GuiView::GetSequence(const std::string& name) const {
    auto it = sequences.find(name);
    return it == sequences.end() ? nullptr : it->second.Get();
}

bool GuiView::HasSequence(const std::string& name) const {
    return GetSequence(name) != nullptr;
}

engine::Timeline* GuiView::SequenceOrError(const std::string& name) const {
    engine::Timeline* t = GetSequence(name);
    if (!t) engine::Log::Error("Trying to play sequence " + name + " in " + Owner().Name(), &Owner());
    return t;
}

// The end action of a sequence cut short here runs inside StopCurrentSequence, before the new one
// is set up. For an unknown name an error is logged and onEnd is dropped without being called.
void GuiView::Play(const std::string& name, std::function<void()> onEnd) {
    StopCurrentSequence();
    engine::Timeline* t = SequenceOrError(name);
    if (!t) {
        lastSequence.Reset();
        return;
    }
    lastSequence = t;
    onSequenceEnd = std::move(onEnd);
    t->Owner().SetActive(true);
    t->Stop();
    t->Play();
}

// Waits until the sequence ends or is cut short, as both run the callback. The flag is shared
// between routine and callback, so it stays valid whichever of them goes first.
engine::Routine GuiView::PlayInRoutine(std::string name) {
    auto done = std::make_shared<bool>(false);
    Play(name, [done] { *done = true; });
    // Play drops the callback for a missing timeline, so without this exit the loop would never
    // end.
    if (!HasSequence(name)) co_return;
    while (!*done)
        co_await engine::NextFrame{};
}

// Clears lastSequence and the stored action before calling it, so a sequence started by the action
// is not undone. With nothing current it does nothing.
void GuiView::StopCurrentSequence() {
    engine::Timeline* t = lastSequence.Get();
    if (!t) return;
    t->Stop();
    t->Owner().SetActive(false);
    lastSequence.Reset();
    auto action = std::move(onSequenceEnd);
    onSequenceEnd = nullptr;
    if (action) action();
}

// Runs beside the current sequence: lastSequence and its end action stay as they are.
void GuiView::PlaySingle(const std::string& name) {
    if (engine::Timeline* t = SequenceOrError(name)) {
        t->Owner().SetActive(true);
        t->Play();
    }
}

void GuiView::StopSingle(const std::string& name) {
    if (engine::Timeline* t = SequenceOrError(name)) {
        t->Stop();
        t->Owner().SetActive(false);
    }
}

void GuiView::GoToLastFrameSingle(const std::string& name) {
    if (engine::Timeline* t = SequenceOrError(name)) {
        t->Owner().SetActive(true);
        t->Stop();
        t->GoToFrame(t->Length());
    }
}

void GuiView::GoToFirstFrame(const std::string& name) {
    StopCurrentSequence();
    engine::Timeline* t = SequenceOrError(name);
    lastSequence = t;
    if (!t) return;
    t->Owner().SetActive(true);
    t->Stop();
    t->GoToFrame(0);
}

// The timeline then stands at its end, yet OnTick runs nothing, as StopCurrentSequence has already
// used up the end action.
void GuiView::GoToLastFrame(const std::string& name) {
    StopCurrentSequence();
    engine::Timeline* t = SequenceOrError(name);
    lastSequence = t;
    if (!t) return;
    t->Owner().SetActive(true);
    t->Stop();
    t->GoToFrame(t->Length());
}

void GuiView::GoToFrameProportional(const std::string& name, float share) {
    StopCurrentSequence();
    engine::Timeline* t = SequenceOrError(name);
    lastSequence = t;
    if (!t) return;
    t->Owner().SetActive(true);
    t->Stop();
    // A length of 30 and a share of 0.5 give frame 15; the share is not clamped here.
    t->GoToFrame(engine::Mathf::RoundToInt(static_cast<float>(t->Length()) * share));
}

void GuiView::PauseCurrentSequence() {
    if (engine::Timeline* t = lastSequence.Get()) t->Pause();
}

void GuiView::ResumeCurrentSequence() {
    if (engine::Timeline* t = lastSequence.Get()) t->Resume();
}

// Unlike IsPlayingSingle, this needs the timeline to be the current one.
bool GuiView::IsPlayingSequence(const std::string& name) const {
    engine::Timeline* t = GetSequence(name);
    return t && t == lastSequence.Get() && t->IsPlaying();
}

bool GuiView::IsPlayingSingle(const std::string& name) const {
    engine::Timeline* t = GetSequence(name);
    return t && t->IsPlaying();
}

// Placement.

void GuiView::UpdateBounds(const engine::Camera& camera) {
    const engine::Bounds nowhere{NowhereCenter, engine::Vector3::Zero()};
    const engine::Collider* c2 = collider2D.Get();
    const engine::Collider* c3 = collider3D.Get();
    // A view without a collider, or with a disabled one, gets a zero-sized box at NowhereCenter;
    // SetTouchEnabled(false) leads here through the 2D collider.
    if ((!c2 && !c3) || (c2 && !c2->Enabled()) || (c3 && !c3->Enabled())) {
        bounds = nowhere;
        return;
    }
    engine::Bounds world = ColliderBounds();
    engine::Vector3 a = camera.WorldToScreenPoint(world.Min());
    engine::Vector3 b = camera.WorldToScreenPoint(world.Max());
    if (a.z < camera.NearClipPlane() || b.z < camera.NearClipPlane()) {
        bounds = nowhere;
        return;
    }
    // Corners at x 100 and 300 give centre 200 and half width 100; fabs keeps the extents positive
    // when the projection swaps the corners.
    bounds.Center = {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
    bounds.Extents = {std::fabs(b.x - a.x) / 2, std::fabs(b.y - a.y) / 2, std::fabs(b.z - a.z) / 2};
}

void GuiView::ApplyBoundingBox() {
    for (BoundingBox* box : Owner().GetComponentsInChildren<BoundingBox>(true)) {
        if (box->Enabled()) box->Apply();
    }
}

engine::Routine GuiView::ShowAnimatedInNextFrame() {
    co_await engine::NextFrame{};
    ShowAnimated();
}

}  // namespace game

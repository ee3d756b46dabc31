/*
 * Fits a view to the GUI camera from a rectangle that the owner's position and local scale
 * describe. A request goes through ApplyWithBounds, which drops repeats by comparing screen size
 * and rectangle with the last ones, then waits until the Gui is ready. Fit then does the
 * arithmetic on the parent object's GuiView. OnTick watches the screen size and starts the same
 * path again when it changes.
 */
#include "ui/BoundingBox.h"

#include "engine/core/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "game/Util.h"
#include "ui/Gui.h"
#include "ui/GuiView.h"

namespace game {

namespace {
// Compared with squared distances, so two points count as equal when they are less than about
// 0.00001 apart.
constexpr float SameBounds = 9.9999994e-11f;

bool Same(const engine::Bounds& a, const engine::Bounds& b) {
    return (a.Center - b.Center).SqrMagnitude() < SameBounds &&
           (a.Extents - b.Extents).SqrMagnitude() < SameBounds;
}
}  // namespace

engine::Bounds BoundingBox::Bounds() const {
    const engine::Vector3 scale = Owner().LocalScale();
    engine::Bounds b;
    b.Center = Owner().Position();
    b.Extents = {scale.x / 2, scale.y / 2, 0};
    return b;
}

void BoundingBox::Apply() {
    ApplyWithBounds(Bounds());
}

void BoundingBox::ApplyWithBounds(const engine::Bounds& bounds) {
    const int w = engine::SystemInfo::ScreenWidth(), h = engine::SystemInfo::ScreenHeight();
    // The request is recorded before DisableAlignment is looked at, so a disabled box still
    // remembers it.
    if (w == width && h == height && Same(bounds, appliedBounds)) return;
    appliedBounds = bounds;
    width = w;
    height = h;
    if (DisableAlignment || !Gui::HasInstance()) return;
    // The callback may run later, so it holds a Ref and checks it rather than trusting this.
    engine::Ref<BoundingBox> self = this;
    Gui::Instance().RunOnReady([self, bounds] {
        if (self) self->Fit(bounds);
    });
}

void BoundingBox::Fit(const engine::Bounds& bounds) {
    if (!Gui::HasInstance()) return;
    const engine::Camera* camera = Gui::Instance().GuiCamera.Get();
    engine::Object* above = Owner().Parent();
    GuiView* view = above ? above->GetComponent<GuiView>() : nullptr;
    if (!camera || !view) return;

    float halfHeight = camera->OrthographicSize();
    float aspect = camera->Aspect();
    float halfWidth = aspect * halfHeight;
    const engine::Vector3 eye = camera->Owner().Position();
    float cx = eye.x, cy = eye.y;
    // Both halves shrink by the same factor, so the aspect stays valid here, unlike in the notch
    // case below.
    if (Gui::AndroidTV) {
        halfWidth *= TvSafeArea;
        halfHeight *= TvSafeArea;
    }
    float viewWidth = 2 * halfWidth, viewHeight = 2 * halfHeight;
    if (Util::IsIPhoneX() && engine::SystemInfo::ScreenHeight() > engine::SystemInfo::ScreenWidth()) {
        // With a half height of 5 the inset is 0.3: the usable height becomes 9.7 and the centre
        // drops by 0.15, which leaves the bottom edge where it was.
        const float inset = NotchInset * 2 * halfHeight;
        viewHeight = 2 * halfHeight - inset;
        cy -= inset / 2;
        aspect = viewWidth / viewHeight;
    }

    const float bx = bounds.Center.x, by = bounds.Center.y;
    const float t = 2 * bounds.Extents.x, u = 2 * bounds.Extents.y;
    // A rectangle without area cannot be fitted; scaling by it would blow the view up.
    if (!(t > 0) || !(u > 0)) return;

    float scale = 1, sx = 0, sy = 0;
    // Height limits the fit. For a 20 by 10 view and a 4 by 4 rectangle the scale is 2.5, the
    // rectangle becomes 10 wide, and spare is the 5 left on each side.
    if (aspect > t / u) {
        scale = viewHeight / u;
        const float spare = (aspect * u - t) / 2 * scale;
        if (Alignment == HorizontalAlignment::Left) sx = -spare;
        if (Alignment == HorizontalAlignment::Right) sx = spare;
    } else {
        // Width limits the fit. For a 5 by 10 view and a 4 by 4 rectangle the scale is 1.25 and
        // spare is 2.5 above and below.
        scale = viewWidth / t;
        const float spare = (t / aspect - u) / 2 * scale;
        if (VerticalAlignment == game::VerticalAlignment::Top) sy = spare;
        if (VerticalAlignment == game::VerticalAlignment::Bottom) sy = -spare;
    }

    engine::Object& target = view->Owner();
    const engine::Vector3 position = target.Position();
    // Taking off the current z puts an unrotated view at minus its ZIndex, however often it is
    // fitted.
    const engine::Vector3 move{cx - bx + sx, cy - by + sy, -static_cast<float>(view->ZIndex) - position.z};
    target.SetPosition(position + target.Rotation() * move);
    target.SetLocalScale({scale, scale, scale});
}

void BoundingBox::OnStarted() {
    ApplyWithBounds(Bounds());
}

void BoundingBox::OnTick() {
    if (engine::SystemInfo::ScreenWidth() != width || engine::SystemInfo::ScreenHeight() != height)
        ApplyWithBounds(Bounds());
}

}  // namespace game

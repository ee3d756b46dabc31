/*
 * Opens and closes the pause menu over a blurred picture of the game. ShowAnimated has the follow
 * camera render once into BackTexture and sets the number of passes; OnTick then spends one pass a
 * frame on that same texture, which Background keeps showing. OnContinue reverses
 * PauseButtonView::OnPause, taking the steps in the same order: buttons, views, time, sound.
 */
#include "ui/PauseView.h"

#include <vector>

#include "engine/core/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "game/GameCamera.h"
#include "game/GameTime.h"
#include "ui/Gui.h"
#include "ui/GuiHost.h"
#include "ui/GuiViews.h"
#include "ui/MissionsView.h"
#include "ui/SettingsView.h"
#include "ui/WarningDialog.h"

namespace game {

namespace {

// Null when there is no host or the host has no camera to give; both callers check for that.
engine::Camera* FollowCamera() {
    const GuiHost* host = GuiHost::Find();
    return host && host->GameCamera ? host->GameCamera() : nullptr;
}

}  // namespace

void PauseView::OnStarted() {
    GuiView::OnStarted();
    // Its own copy: the blur's values are this screen's.
    BlurMaterial =
        BlurMaterial ? engine::Material::CopyOf(*BlurMaterial) : std::make_shared<engine::Material>("Blur");
    if (GuiButton* b = Restart.Get()) b->Click = [] { GuiHost::Do(&GuiHost::Restart); };
    if (GuiButton* b = Continue.Get()) b->Click = [this] { OnContinue(); };
    if (GuiButton* b = Options.Get())
        b->Click = [] {
            if (Gui::Views && Gui::Views->SettingsView) Gui::Views->SettingsView->ShowAnimated();
        };
}

void PauseView::ShowAnimated() {
    GuiView::ShowAnimated();
    if (GuiButton* b = Continue.Get(); b && Gui::HasInstance()) Gui::Instance().UpdateFocus(b, true);
    // Without a surface to show it on, the still is not worth drawing.
    if (!Background) return;
    TakePicture();
    // Each showing starts from a sharp picture, so the full count is needed again.
    blurPasses = BlurPasses;
}

void PauseView::TakePicture() {
    const int width = engine::SystemInfo::ScreenWidth(), height = engine::SystemInfo::ScreenHeight();
    if (width <= 0 || height <= 0) return;
    // The texture is made at the first showing and drawn over at later ones.
    if (!BackTexture)
        BackTexture = std::make_shared<engine::RenderTexture>(
            width, height, 24, engine::RenderTextureFormat::Default, "PauseBackTexture");
    BackTexture->DiscardContents();
    if (engine::Camera* camera = FollowCamera()) {
        // The camera may draw into targets of its own (the light map); they come back afterwards.
        const std::vector<std::shared_ptr<engine::RenderTexture>> colors = camera->ColorTargets();
        const std::shared_ptr<engine::RenderTexture> depth = camera->DepthTarget();
        camera->SetTargetTexture(BackTexture);
        camera->Render();
        camera->SetTargetBuffers(colors, depth);
    }

    engine::SpriteRenderer* background = Background.Get();
    const engine::Camera* gui = Gui::HasInstance() ? Gui::Instance().GuiCamera.Get() : nullptr;
    if (!background) return;
    background->SetPicture(BackTexture);
    if (!gui) return;
    // The still covers the GUI camera's view exactly, whatever the screen fitting did to this view.
    engine::Object& holder = background->Owner();
    const engine::Vector3 eye = gui->Owner().Position();
    // z is kept, so the picture's depth among the other sprites doesn't change.
    holder.SetPosition({eye.x, eye.y, holder.Position().z});
    // The picture size is in the holder's own units, so the view's size is divided by the holder's
    // world scale: a half height of 5 at scale 2 gives 10 / 2 = 5. A zero scale would divide by
    // zero and is skipped.
    const engine::Vector3 scale = holder.LossyScale();
    const float halfHeight = gui->OrthographicSize(), halfWidth = gui->Aspect() * halfHeight;
    if (scale.x != 0 && scale.y != 0)
        background->SetPictureSize({2 * halfWidth / scale.x, 2 * halfHeight / scale.y});
}

void PauseView::OnTick() {
    GuiView::OnTick();
    WarningDialog::GiveWay(*this, WasVisible);
    Blur();
}

void PauseView::Blur() {
    if (blurPasses <= 0 || !BackTexture || !BlurMaterial) return;
    // A blit shouldn't read and write one texture at once, so the picture goes through a temporary
    // one and back. Each pass thus applies the material twice and ends in BackTexture: 30 passes
    // make 60 blits.
    auto pass = engine::RenderTexture::GetTemporary(BackTexture->Width(), BackTexture->Height(), 0,
                                                    BackTexture->Format());
    const engine::Camera* camera = FollowCamera();
    BlurMaterial->SetFloat("_Aspect", camera ? camera->Aspect() : 1.0f);
    const int height = engine::SystemInfo::ScreenHeight();
    // One pixel's height as a fraction of the screen: 1 / 1080 is about 0.00093.
    BlurMaterial->SetFloat("_Size", height > 0 ? 1.0f / static_cast<float>(height) : 0.0f);
    engine::Graphics::Blit(BackTexture, pass, *BlurMaterial);
    engine::Graphics::Blit(pass, BackTexture, *BlurMaterial);
    // Given back within the same pass, or each frame of blurring would hold on to another texture
    // of this size.
    engine::RenderTexture::ReleaseTemporary(pass);
    --blurPasses;
}

void PauseView::OnContinue() {
    GuiHost::Do(&GuiHost::ShowInGameButtons);
    HideAnimated();
    if (Gui::Views) {
        if (MissionsView* missions = Gui::Views->MissionsView.Get()) missions->HideAnimated();
    }
    GameTime::Resume();
    GuiHost::Do(&GuiHost::UpdateMusicAndSFX);
}

bool PauseView::OnMenuButton() {
    // While the menu is on its way out, a second back request is taken without resuming again.
    if (Visible() && !Hiding()) OnContinue();
    return true;
}

}  // namespace game

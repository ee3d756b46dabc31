#pragma once
// The pause menu over a still of the game: the follow camera is drawn once into a picture when the
// menu shows, and the picture is softened over the following frames rather than all at once. A menu
// without a Background shows the paused game itself under its shade and draws no still.

#include <memory>

#include "ui/GuiButton.h"
#include "ui/GuiView.h"

namespace engine {
class Material;
class RenderTexture;
class SpriteRenderer;
}  // namespace engine

namespace game {

class PauseView : public GuiView {
public:
    engine::Ref<GuiButton> Restart;
    engine::Ref<GuiButton> Continue;
    engine::Ref<GuiButton> Options;
    // Shows the still; none: no still is drawn.
    engine::Ref<engine::SpriteRenderer> Background;
    std::shared_ptr<engine::RenderTexture> BackTexture;
    // Softens the still, one pass a frame; reads "_Aspect" and "_Size".
    std::shared_ptr<engine::Material> BlurMaterial;
    int BlurPasses = 30;
    bool WasVisible = false;

    void OnStarted() override;
    void OnTick() override;
    void ShowAnimated() override;
    // Back to the run: the in-run buttons return and the game time goes on.
    void OnContinue();
    bool HandlesMenuButton() override { return Visible(); }
    bool OnMenuButton() override;

    int BlurPassesLeft() const { return blurPasses; }

private:
    void TakePicture();
    void Blur();

    int blurPasses = 0;
};

}  // namespace game

/*
 * Moves DayCycle on and renders the pictures around it into the targets. Each tick, StepDayCycle
 * first settles the position, then refreshes some of the targets, and last lays the custom
 * keyframe over them. Locate turns a position into a keyframe index and factor for both the blends
 * and KeyframeFactor, so what is drawn and what is reported agree. Every blend ends in the texture
 * overload of Blend, which sets up the one shared material just before its blit.
 */
#include "world/WorldCustomizer.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/render/Graphics.h"
#include "game/SaveGame.h"
#include "world/WorldHost.h"

namespace game {

bool WorldCustomizer::Locate(float t, int& index, float& factor) const {
    const int n = static_cast<int>(DayKeyframes.size());
    if (n == 0 || !std::isfinite(t)) return false;
    const double whole = std::floor(static_cast<double>(t));
    // The remainder is taken in double, before the cast, so a huge t cannot overflow the integer.
    // It keeps the sign of t, hence the added n below: with 4 keyframes, t = -0.25 has floor -1,
    // giving index 3 and fraction 0.75.
    const long long wrapped = static_cast<long long>(std::fmod(whole, static_cast<double>(n)));
    index = static_cast<int>((wrapped + n) % n);
    factor = Curve.Evaluate(static_cast<float>(static_cast<double>(t) - whole));
    return true;
}

float WorldCustomizer::KeyframeFactor(float t, int keyframe) const {
    int i = 0;
    float f = 0;
    if (!Locate(t, i, f)) return 0;
    const int n = static_cast<int>(DayKeyframes.size());
    if (keyframe == i) return 1 - f;
    if (keyframe == (i + 1) % n) return f;
    return 0;
}

void WorldCustomizer::StepDayCycle() {
    const WorldHost* host = WorldHost::Find();
    const bool notReady = !host || !host->IsGameReady();
    if (HeldDayCycle) {
        DayCycle = *HeldDayCycle;
    } else if (!SaveGame::Instance().TutorialComplete()) {
        DayCycle = TutorialDayCycle;
    } else if (notReady) {
        // Unscaled time keeps the sky moving even while game time stands still.
        DayCycle += LoadingCycleSpeed * engine::Time::UnscaledDeltaTime();
    } else {
        DayCycle += DayCycleSpeed * engine::Time::DeltaTime();
    }

    // One or two targets a frame, each refreshed every third frame.
    const long long phase = engine::Time::FrameCount() % 3;
    if (phase == 0) Blend(DayCycle, &WorldKeyframe::Palette, PaletteTarget);
    // While the game is not ready, both gradients are blended every frame, whatever the phase.
    if (phase == 1 || notReady) {
        Blend(DayCycle, &WorldKeyframe::SkyGradient, SkyGradientTarget);
        Blend(DayCycle, &WorldKeyframe::StarsGradient, StarsGradientTarget);
    }
    if (phase == 2) Blend(DayCycle, &WorldKeyframe::LightsSky, LightsSkyTarget);

    // Runs in every phase, since a cycle blend above may just have overwritten a target without
    // the overlay.
    if (!host || host->IsLowPerformance() || !CustomKeyframe || CustomKeyframeAlpha <= 0) return;
    const WorldKeyframe& custom = *CustomKeyframe;
    if (custom.Palette) CustomBlend(&WorldKeyframe::Palette, custom.Palette, PaletteTarget);
    if (custom.SkyGradient) CustomBlend(&WorldKeyframe::SkyGradient, custom.SkyGradient, SkyGradientTarget);
    if (custom.LightsSky) CustomBlend(&WorldKeyframe::LightsSky, custom.LightsSky, LightsSkyTarget);
    if (custom.StarsGradient)
        CustomBlend(&WorldKeyframe::StarsGradient, custom.StarsGradient, StarsGradientTarget);
}

void WorldCustomizer::Blend(float t, Selector selector,
                            const std::shared_ptr<engine::RenderTexture>& target) {
    if (!target) return;
    int i = 0;
    float f = 0;
    if (!Locate(t, i, f)) return;
    const int n = static_cast<int>(DayKeyframes.size());
    // The last keyframe blends into the first: with 4 keyframes, t = 3.5 mixes 3 and 0.
    Blend(f, DayKeyframes[static_cast<size_t>(i)].*selector,
          DayKeyframes[static_cast<size_t>((i + 1) % n)].*selector, target);
}

void WorldCustomizer::Blend(float t, const std::shared_ptr<engine::Texture>& texture0,
                            const std::shared_ptr<engine::Texture>& texture1,
                            const std::shared_ptr<engine::RenderTexture>& target) {
    // Without a target a blit would land on the screen.
    if (!target) return;
    // Made once, so a later change of BlendShader has no effect while this material exists.
    if (!BlendMaterial) BlendMaterial = std::make_shared<engine::Material>(BlendShader, "WorldBlend");
    BlendMaterial->SetTexture("_OtherTex", texture1);
    BlendMaterial->SetFloat("_Blend", t);
    target->DiscardContents();
    engine::Graphics::Blit(texture0, target, *BlendMaterial);
}

void WorldCustomizer::CustomBlend(Selector selector, const std::shared_ptr<engine::Texture>& texture1,
                                  const std::shared_ptr<engine::RenderTexture>& target) {
    if (!target) return;
    // The cycle's blend goes to a temporary because the second blit cannot read the target it
    // writes. Starting afresh also keeps the overlay from building up over frames.
    auto temporary =
        engine::RenderTexture::GetTemporary(target->Width(), target->Height(), 0, target->Format());
    Blend(DayCycle, selector, temporary);
    Blend(CustomKeyframeAlpha, temporary, texture1, target);
    engine::RenderTexture::ReleaseTemporary(temporary);
}

}  // namespace game

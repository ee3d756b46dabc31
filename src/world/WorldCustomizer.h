#pragma once
// The day cycle: a ring of keyframes, each four pictures (palette, sky gradient, sky lights, stars
// gradient), walked continuously. Every few frames the current pair is blended into four targets that
// the scene's looks read. A cutscene can lay a keyframe of its own over the cycle with a strength of
// its own. The game object holds the customizer in use and sets the cycle from the local time of day
// at every load.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace game {

struct WorldKeyframe {
    std::shared_ptr<engine::Texture> Palette;
    std::shared_ptr<engine::Texture> SkyGradient;
    std::shared_ptr<engine::Texture> LightsSky;
    std::shared_ptr<engine::Texture> StarsGradient;
};

class WorldCustomizer : public engine::Component {
public:
    // Which picture of a keyframe a blend reads.
    using Selector = std::shared_ptr<engine::Texture> WorldKeyframe::*;
    // The keyframe that reads as day.
    static constexpr int DayKeyframe = 2;
    // Where the cycle stands until the tutorial is done.
    static constexpr float TutorialDayCycle = 0.2f;
    // Shader names: the blend mixes its main texture with "_OtherTex" by "_Blend".
    static constexpr const char* DefaultBlendShader = "Hidden/WorldBlend";

    std::vector<WorldKeyframe> DayKeyframes;
    // Laid over the cycle by a cutscene; none (or an empty keyframe) turns the overlay off.
    std::optional<WorldKeyframe> CustomKeyframe;
    float CustomKeyframeAlpha = 0;
    std::shared_ptr<engine::RenderTexture> PaletteTarget;
    std::shared_ptr<engine::RenderTexture> SkyGradientTarget;
    std::shared_ptr<engine::RenderTexture> LightsSkyTarget;
    std::shared_ptr<engine::RenderTexture> StarsGradientTarget;
    // Maps the fraction between two keyframes to a blend factor.
    engine::AnimationCurve Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    std::string BlendShader = DefaultBlendShader;
    // Made from BlendShader on first use.
    std::shared_ptr<engine::Material> BlendMaterial;
    // Drawn by the light camera.
    std::shared_ptr<engine::RenderTexture> LightMap;
    std::shared_ptr<engine::RenderTexture> LightDirMap;
    std::shared_ptr<engine::Texture> RampGame;
    // Integer part: keyframe index; fraction: progress to the next keyframe.
    float DayCycle = 0;
    // Cycle units per second of game time in play, and of real time while the game is not ready.
    float DayCycleSpeed = 1;
    float LoadingCycleSpeed = 1;
    // Set by the desktop program's time-of-day switch: the cycle stands here, tutorial or not.
    std::optional<float> HeldDayCycle;

    void OnTick() override { StepDayCycle(); }

    void StepDayCycle();
    // How much keyframe shows at the current position (or at t): 1 - f for the keyframe the position
    // is in, f for the next one, 0 for the rest.
    float KeyframeFactor(int keyframe) const { return KeyframeFactor(DayCycle, keyframe); }
    float KeyframeFactor(float t, int keyframe) const;
    bool IsDay() const { return KeyframeFactor(DayCycle, DayKeyframe) >= 0.5f; }

    // The selected picture of the pair around t, blended into target.
    void Blend(float t, Selector selector, const std::shared_ptr<engine::RenderTexture>& target);
    // texture0 and texture1 mixed by t into target, through the blend material.
    void Blend(float t, const std::shared_ptr<engine::Texture>& texture0,
               const std::shared_ptr<engine::Texture>& texture1,
               const std::shared_ptr<engine::RenderTexture>& target);
    // The cycle's blend of selector, then texture1 over it by CustomKeyframeAlpha, into target.
    void CustomBlend(Selector selector, const std::shared_ptr<engine::Texture>& texture1,
                     const std::shared_ptr<engine::RenderTexture>& target);

private:
    // The keyframe index and the curve's factor toward the next one; false without keyframes.
    bool Locate(float t, int& index, float& factor) const;
};

}  // namespace game

#pragma once
// The light pass around the light camera: before it culls, the renderers that take part in the light
// pass put on their light material and move to the "Lights" layer; after it has rendered they get
// their own back, and the light maps are smeared (bleed passes) and blurred between the map and a
// temporary target.

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Renderer;
}

namespace game {

class LightsPostProcessor;

// A renderer that is drawn into the light map too, with a material of its own for it.
class RenderOnLights : public engine::Component {
public:
    std::shared_ptr<engine::Material> Material;
    int OriginalLayer = 0;
    std::shared_ptr<engine::Material> OriginalMaterial;
    engine::Ref<engine::Renderer> Renderer;

    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Ref<LightsPostProcessor> joined;
};

class LightsPostProcessor : public engine::Component {
public:
    std::shared_ptr<engine::Material> BlurMaterial;
    std::shared_ptr<engine::Material> BleedMaterial;
    int BlurPass = 0;
    int BleedPasses = 0;
    std::vector<engine::Ref<game::RenderOnLights>> RenderOnLights;

    void OnStarted() override;
    void OnBeforeCameraCull(engine::Camera& camera) override;
    void OnAfterCameraRender(engine::Camera& camera) override;

    void Register(game::RenderOnLights* r);
    void Unregister(game::RenderOnLights* r);
    // bleeds passes of BleedMaterial, then blurs of BlurMaterial, back and forth between target and a
    // temporary; an odd count ends with the temporary copied back.
    void PostProcess(const std::shared_ptr<engine::RenderTexture>& target, int bleeds, int blurs);
};

}  // namespace game

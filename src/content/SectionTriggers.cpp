#include "content/SectionTriggers.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Object.h"
#include "flow/CameraTarget.h"
#include "progression/Tutorial.h"
#include "world/SectionTemplateLoader.h"

namespace game {

namespace {

// The character's body is a 3D one (coins feel it), so an area needs a 3D box to feel the character.
void AddBodyBox(engine::Object& area) {
    const auto* flat = area.GetComponent<engine::BoxCollider2D>();
    auto* box = area.AddComponent<engine::BoxCollider>();
    box->IsTrigger = true;
    if (flat) box->Size = {flat->Size.x, flat->Size.y, 1};
}

}  // namespace

void RegisterSectionTriggers() {
    SectionTemplateLoader::RegisterTrigger("CameraFrame", [](engine::Object& area) {
        AddBodyBox(area);
        auto* target = area.AddComponent<CameraTarget>();
        target->Frame = area.GetComponent<engine::BoxCollider2D>();
    });
    SectionTemplateLoader::RegisterTrigger(Tutorial::TriggerName, [](engine::Object& area) {
        AddBodyBox(area);
        area.AddComponent<Tutorial>();
    });
}

}  // namespace game

#pragma once
// One in-run mission counter: the mission's progress over its target beside the icon of its kind.
// The icons are the children of IconParent, each named exactly after its kind; the head-up display
// keeps one counter per counted mission, copies of its template.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "game/MissionType.h"
#include "ui/LocalizedText.h"

namespace engine {
class Object;
}

namespace game {

class MissionStatus;

class MissionCounter : public engine::Component {
public:
    struct TypeIcon {
        MissionType Type = MissionType::None;
        engine::Ref<engine::Object> Icon;
    };

    engine::Ref<engine::Object> IconParent;
    engine::Ref<LocalizedText> CountText;
    engine::Ref<LocalizedText> TotalText;
    std::vector<TypeIcon> TypeIcons;
    MissionType Type = MissionType::None;
    int Count = -1;
    // What a copy of this counter is made from.
    engine::PrefabRef Recipe;

    // Counted in the run: the tutorial is done, the target is 2 or more, the mission was not yet
    // ticked on the review, and there is an icon for its kind.
    bool ShouldCount(const MissionStatus& mission);
    void Setup(const MissionStatus& mission);
    // The icons, read once from IconParent's children.
    void Init();
    const TypeIcon* Find(const MissionStatus& mission);
};

}  // namespace game

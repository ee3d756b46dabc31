/*
 * Shows one mission's progress and lights the icon that matches its type. The icon table fills
 * itself on the first lookup, so ShouldCount and Setup work in either order. Setup remembers the
 * type and count it last wrote and touches texts and icons only where the mission differs from
 * them.
 */
#include "ui/MissionCounter.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "progression/MissionStatus.h"
#include "progression/MissionTypeNames.h"

namespace game {

void MissionCounter::Init() {
    // An empty table is read again at the next call, so a missing IconParent only postpones the
    // reading.
    if (!TypeIcons.empty()) return;
    const engine::Object* parent = IconParent.Get();
    if (!parent) return;
    for (engine::Object* child : parent->Children()) {
        const std::optional<MissionType> type = ParseMissionType(child->Name());
        if (!type) {
            engine::Log::Error("No mission type for icon " + child->Name(), &Owner());
            continue;
        }
        TypeIcons.push_back({*type, child});
    }
}

const MissionCounter::TypeIcon* MissionCounter::Find(const MissionStatus& mission) {
    Init();
    for (const TypeIcon& icon : TypeIcons) {
        if (icon.Type == mission.Mission.Type) return &icon;
    }
    return nullptr;
}

bool MissionCounter::ShouldCount(const MissionStatus& mission) {
    return SaveGame::Instance().TutorialComplete() && mission.Mission.Count >= 2 &&
           !mission.ShownCompletedOnSet && Find(mission) != nullptr;
}

void MissionCounter::Setup(const MissionStatus& mission) {
    const int target = mission.Mission.Count;
    if (Type != mission.Mission.Type) {
        Type = mission.Mission.Type;
        const TypeIcon* found = Find(mission);
        for (const TypeIcon& icon : TypeIcons) {
            // Compared by address, so of two icons with one type only the first lights up; with no
            // match every icon goes dark.
            if (engine::Object* o = icon.Icon.Get()) o->SetActive(&icon == found);
        }
        if (LocalizedText* total = TotalText.Get()) total->SetText(std::to_string(target));
    }
    if (Count != mission.Progress) {
        // Progress past the target shows as the target: 7 of 5 reads 5.
        Count = std::min(mission.Progress, target);
        if (LocalizedText* count = CountText.Get()) count->SetText(std::to_string(Count));
        if (LocalizedText* total = TotalText.Get()) total->SetText(std::to_string(target));
    }
}

}  // namespace game

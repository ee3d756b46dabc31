/*
 * Places the owner on its target every late tick, after at most one search by name from the root
 * of its hierarchy.
 */
#include "game/Follow.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace game {

namespace {

// Searches depth first, so the first match in child order wins when names repeat.
engine::Object* FindByName(engine::Object* node, const std::string& name) {
    if (node->Name() == name) return node;
    for (engine::Object* child : node->Children()) {
        if (engine::Object* found = FindByName(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void Follow::OnLateTick() {
    if (!alreadySearched) {
        // Set before the search, so a failed lookup is logged once rather than every frame.
        alreadySearched = true;
        if (!Target && !TargetName.empty()) {
            Target = FindByName(Owner().Root(), TargetName);
            if (!Target) engine::Log::Error("Follow can't find TargetName " + TargetName, &Owner());
        }
    }
    if (const engine::Object* target = Target.Get()) {
        Owner().SetPosition(target->Position());
        Owner().SetRotation(target->Rotation());
    }
}

}  // namespace game

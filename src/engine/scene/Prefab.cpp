/*
 * Runs prefab recipes inside creation batches. Batches nest by a depth count in the
 * ObjectRegistry, so the one opened by Instantiate outlasts the one in Build, and callbacks wait
 * until the copy is named and placed.
 */
#include "engine/scene/Prefab.h"

#include "engine/scene/FrameContext.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectRegistry.h"

namespace engine {

Object* Prefab::Build(Object* parent) const {
    CreationBatch batch;
    // Without a recipe the prefab builds a single empty object. A recipe may return null, which
    // passes through to the caller.
    Object* root = recipe ? recipe(parent) : Object::Create(name, parent);
    if (root) root->SetName(name);
    return root;
}

PrefabRef MakePrefab(std::string name, Prefab::Recipe recipe) {
    return std::make_shared<const Prefab>(std::move(name), std::move(recipe));
}

Object* Instantiate(const Prefab& prefab, Object* parent) {
    Object* root = nullptr;
    {
        CreationBatch batch;
        root = prefab.Build(parent);
        if (root) root->SetName(prefab.Name() + "(Clone)");
    }
    return root;
}

Object* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                    Object* parent) {
    Object* root = nullptr;
    {
        // Build raises the depth from 1 to 2 and back to 1; closing this block brings it to 0 and
        // runs OnCreated, which thus sees the final position.
        CreationBatch batch;
        root = prefab.Build(parent);
        if (root) {
            root->SetName(prefab.Name() + "(Clone)");
            root->SetPosition(position);
            root->SetRotation(rotation);
        }
    }
    return root;
}

Object* Instantiate(const PrefabRef& prefab, Object* parent) {
    return prefab ? Instantiate(*prefab, parent) : nullptr;
}

CreationBatch::CreationBatch() {
    FrameContext::Current().Objects().BeginBatch();
}
CreationBatch::~CreationBatch() {
    FrameContext::Current().Objects().EndBatch();
}

}  // namespace engine

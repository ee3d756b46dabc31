#pragma once
// A prefab is a named recipe that builds a fresh object tree. Making a copy of a template is
// Instantiate(prefab): the recipe runs inside a creation batch, so every object of the copy exists
// (and the recipe has wired its references) before any OnCreated runs.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Object;

class Prefab {
public:
    // The recipe creates the root under parent (which may be null) and returns it.
    using Recipe = std::function<Object*(Object* parent)>;
    Prefab(std::string name_, Recipe recipe_) : name(std::move(name_)), recipe(std::move(recipe_)) {}

    const std::string& Name() const { return name; }
    Object* Build(Object* parent) const;

private:
    std::string name;
    Recipe recipe;
};

using PrefabRef = std::shared_ptr<const Prefab>;
PrefabRef MakePrefab(std::string name, Prefab::Recipe recipe);

// A copy named as the prefab with "(Clone)" appended.
Object* Instantiate(const Prefab& prefab, Object* parent = nullptr);
Object* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                    Object* parent = nullptr);
Object* Instantiate(const PrefabRef& prefab, Object* parent = nullptr);

// While one is alive, new objects and components wait: their OnCreated and OnActivated run, in creation
// order, when the outermost batch ends. Nesting is allowed.
class CreationBatch {
public:
    CreationBatch();
    ~CreationBatch();
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;
};

}  // namespace engine

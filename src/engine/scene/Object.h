#pragma once
// A scene object: name, tag, layer, active flag, place in the hierarchy, transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Affine.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class Component;
struct OperationArg;
class Scene;

class Object : public Lifetime {
public:
    // A new active object at the root of the active scene, or under parent.
    static Object* Create(std::string name = "Object", Object* parent = nullptr);

    ~Object() override;

    // Identity.
    int InstanceId() const { return instanceId; }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    // Components watching the transform hear of a change of layer as of a move.
    void SetLayer(int value);
    // Sets the layer of this object and all its descendants.
    void SetLayerRecursively(int value);
    Scene* GetScene() const { return scene; }
    bool IsDestroyed() const { return destroyed; }

    // Activity.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    // Hierarchy.
    Object* Parent() const { return parent; }
    // worldPositionStays keeps the world position, rotation and scale; otherwise the local values are kept.
    void SetParent(Object* newParent, bool worldPositionStays = true);
    const std::vector<Object*>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Object* GetChild(int index) const;
    // A descendant by path of names separated by '/', e.g. "Body/Head".
    Object* Find(std::string_view path) const;
    Object* Root();
    bool IsChildOf(const Object* ancestor) const;  // true for the object itself too
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Transform. The world values are kept and worked out again only after this object or one of
    // its parents moved, turned, scaled or changed parent.
    const Vector3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& p) {
        localPosition = p;
        TransformChanged();
    }
    const Quaternion& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation = q;
        TransformChanged();
    }
    const Vector3& LocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& s) {
        localScale = s;
        TransformChanged();
    }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 Position() const { return LocalToWorld().Translation(); }
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const {
        UpdateWorld();
        return worldRotation;
    }
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const {
        UpdateWorld();
        return worldScale;
    }
    void Translate(const Vector3& delta) { SetPosition(Position() + delta); }
    // Local space to world space: the product of the local transforms from the root down.
    const Affine& LocalToWorld() const {
        UpdateWorld();
        return localToWorld;
    }

    Vector3 TransformPoint(const Vector3& local) const { return LocalToWorld().TransformPoint(local); }
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return Quaternion::Inverse(Rotation()) * world;
    }
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    // Components.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object first, then up the parents. Inactive objects count only with includeInactive.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // This object first, then its descendants depth-first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Depth-first snapshot; safe to change the hierarchy while iterating it.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Calls the named operation on every component that has it; returns how many did.
    int SendMessage(std::string_view operation);
    int SendMessage(std::string_view operation, const OperationArg& arg);

private:
    friend class Component;
    friend class ObjectRegistry;
    friend class Scene;
    friend class SceneManager;

    Object() = default;
    Component* AttachComponent(std::unique_ptr<Component> c, unsigned char tickHooks);
    void CollectActivationChanges(std::vector<Object*>& changed);
    // Marks the world values of this object and everything below it as out of date.
    void TransformChanged();
    void UpdateWorld() const {
        if (worldDirty) ComputeWorld();
    }
    void ComputeWorld() const;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    int instanceId = 0;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyed = false;
    bool destroyQueued = false;
    Object* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<Object*> children;
    std::vector<std::unique_ptr<Component>> components;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    // Kept world values; below an out-of-date object everything is out of date too.
    mutable Affine localToWorld;
    mutable Quaternion worldRotation;
    mutable Vector3 worldScale = Vector3::One();
    mutable bool worldDirty = true;
    // A component asked to hear of transform changes.
    bool transformWatched = false;
};

// Deferred to the end of the frame, idempotent. Children go first: OnDeactivated, then OnDestroyed.
void Destroy(Object* object);
void Destroy(Component* component);
// Removed at once (the memory is freed at frame end, so pointers in the current call stay valid).
void DestroyImmediate(Object* object);
void DestroyImmediate(Component* component);

// The first component of type T on an object active in the hierarchy, searching the loaded scenes
// in load order and their objects depth-first.
template <typename T>
T* FindObjectOfType(bool includeInactive = false);
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
// Every root object of every loaded scene, in load order.
std::vector<Object*> AllRootObjects();

}  // namespace engine

#include "engine/scene/Component.h"

namespace engine {

template <typename T, typename... Args>
T* Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), TickHooksOf<T>());
    return raw;
}

template <typename T>
T* Object::GetComponent() const {
    for (const auto& c : components) {
        if (c->destroyed) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
        if (c->destroyed) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T>
T* Object::GetComponentInParent(bool includeInactive) const {
    for (const Object* o = this; o; o = o->parent) {
        if (!includeInactive && !o->activeInHierarchy) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T>
void Object::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return;
    for (const auto& c : components) {
        if (c->destroyed) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (Object* child : children)
        child->CollectInChildren(out, includeInactive);
}

template <typename T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy) {
        if (T* t = GetComponent<T>()) return t;
    } else {
        return nullptr;
    }
    for (Object* child : children) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <typename T>
T* FindObjectOfType(bool includeInactive) {
    for (Object* root : AllRootObjects()) {
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Object* root : AllRootObjects()) {
        auto found = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace engine

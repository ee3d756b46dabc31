/*
 * Keeps the object tree and the world transforms derived from it. A change marks an object and its
 * descendants out of date, and ComputeWorld later rebuilds the cached values from the parent down.
 * Reparenting relinks the child and root lists, restores the world placement if asked, then
 * updates activity and notifies components. Creation, attachment, activation and destruction go
 * through the current FrameContext's registry, so they need a running engine.
 */
#include "engine/scene/Object.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/FrameContext.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// A zero scale cannot be undone, so it yields 0 and keeps infinities and NaN out of the
// transforms; a scale of 4 yields 0.25.
float SafeInverse(float v) {
    return v == 0 ? 0 : 1.0f / v;
}

void NotifyParentChanged(Object* o) {
    // Hooks may attach components or move children, which would invalidate iterators into the live
    // vectors, so both loops walk copies. Parents are notified before their children.
    std::vector<Component*> list;
    for (const auto& c : o->Components())
        list.push_back(c.get());
    for (Component* c : list) {
        if (c->IsAlive()) c->OnParentChanged();
    }
    std::vector<Object*> kids = o->Children();
    for (Object* k : kids)
        NotifyParentChanged(k);
}

// The setter is passed in because this free function cannot reach an object's private scene, while
// a lambda written inside a member function can.
void SetSceneRecursive(Object* o, Scene* scene, void (*setter)(Object*, Scene*)) {
    setter(o, scene);
    for (Object* k : o->Children())
        SetSceneRecursive(k, scene, setter);
}
}  // namespace

Object* Object::Create(std::string name, Object* parent) {
    return FrameContext::Current().Objects().CreateObject(std::move(name), parent);
}

Object::~Object() = default;

void Object::SetLayer(int value) {
    if (value == layer) return;
    layer = value;
    // Watching components hear of a layer change through the transform hook too, even though no
    // world value has changed.
    if (transformWatched) {
        for (const auto& c : components)
            c->OnWorldTransformChanged();
    }
}

void Object::SetLayerRecursively(int value) {
    SetLayer(value);
    for (Object* k : children)
        k->SetLayerRecursively(value);
}

void Object::SetActive(bool value) {
    FrameContext::Current().Objects().SetActive(this, value);
}

// The parent's activeInHierarchy must already be current, since it is read here and not
// recomputed. Recursion stops where the result stays the same: under a parent just switched on, a
// child with activeSelf false remains inactive, so its whole subtree is skipped. Changed objects
// are listed parent first.
void Object::CollectActivationChanges(std::vector<Object*>& changed) {
    bool now = !destroyed && activeSelf && (!parent || parent->activeInHierarchy);
    if (now != activeInHierarchy) {
        activeInHierarchy = now;
        changed.push_back(this);
        for (Object* k : children)
            k->CollectActivationChanges(changed);
    }
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
    if (destroyed || newParent == parent) return;
    // IsChildOf counts the object itself, so this refuses self-parenting as well as loops, either
    // of which would make the walks up the parent chain endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot make an object a child of its own descendant: " + name, this);
        return;
    }
    if (newParent && newParent->destroyed) return;
    // World values have to be read while the old parent is still linked; afterwards they would be
    // computed from the new one.
    const Vector3 keptPosition = Position();
    const Quaternion keptRotation = Rotation();
    const Vector3 keptScale = LossyScale();

    // Leave the old place.
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (scene) {
        auto& roots = scene->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent = newParent;
    if (parent) {
        parent->children.push_back(this);
        if (parent->scene != scene) {
            SetSceneRecursive(this, parent->scene, [](Object* o, Scene* s) { o->scene = s; });
        }
    } else if (scene) {
        // Without a new parent the object becomes a root of the scene it is already in.
        scene->roots.push_back(this);
    }

    TransformChanged();
    if (worldPositionStays) {
        SetPosition(keptPosition);
        SetRotation(keptRotation);
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
        // Dividing by the new parent's scale keeps the world scale: 6 under a parent of 2 becomes
        // a local 3. On an axis where the parent's scale is 0, the local scale becomes 0.
        SetLocalScale({keptScale.x * SafeInverse(parentScale.x), keptScale.y * SafeInverse(parentScale.y),
                       keptScale.z * SafeInverse(parentScale.z)});
    }
    // Activity is updated before the notification, so OnParentChanged hooks run after the registry
    // has handled the new hierarchy.
    FrameContext::Current().Objects().UpdateHierarchyActive(this);
    NotifyParentChanged(this);
}

Object* Object::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[index];
}

// Follows names separated by slashes, one level of children each; an empty path gives this object,
// and inactive objects are found too. The first living match at each level is final: with two
// children "a" of which only the second has "b", "a/b" gives null.
Object* Object::Find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* k : current->children) {
            if (!k->destroyed && k->name == part) {
                next = k;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(current);
}

Object* Object::Root() {
    Object* o = this;
    while (o->parent)
        o = o->parent;
    return o;
}

bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent) {
        if (o == ancestor) return true;
    }
    return false;
}

// Gives 0 for an object that is in no list, the same as for a first sibling.
int Object::SiblingIndex() const {
    const auto& list = parent ? parent->children : (scene ? scene->roots : std::vector<Object*>{});
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Object::SetSiblingIndex(int index) {
    std::vector<Object*>* list = parent ? &parent->children : (scene ? &scene->roots : nullptr);
    if (!list) return;
    // Removal comes before the clamp, so index is the final position: moving A to 2 in A, B, C
    // gives B, C, A. The clamp also turns SetAsLastSibling's huge index into the end of the list.
    list->erase(std::remove(list->begin(), list->end(), this), list->end());
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
}

void Object::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Object::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Object::TransformChanged() {
    // Everything below an out-of-date object is out of date already.
    if (worldDirty) return;
    // Marked before the hooks run, so the world values already count as out of date when a hook
    // asks for them.
    worldDirty = true;
    if (transformWatched) {
        for (const auto& c : components)
            c->OnWorldTransformChanged();
    }
    for (Object* k : children)
        k->TransformChanged();
}

void Object::ComputeWorld() const {
    const Affine local = Affine::FromTRS(localPosition, localRotation, localScale);
    if (parent) {
        // The parent is brought up to date first, so no object is current below an outdated one.
        // TransformChanged relies on this when it stops at an object already marked.
        parent->UpdateWorld();
        localToWorld = parent->localToWorld * local;
        worldRotation = parent->worldRotation * localRotation;
        worldScale = Vector3::Scale(parent->worldScale, localScale);
    } else {
        localToWorld = local;
        worldRotation = localRotation;
        worldScale = localScale;
    }
    worldDirty = false;
}

// Goes up to the root first, then undoes each level's position, rotation and scale, the reverse of
// how they were applied. It uses local values only, so outdated caches do not matter. For a root
// at x 1 with scale 2 and no rotation, world x 5 becomes 2.
Vector3 Object::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent ? parent->InverseTransformPoint(world) : world;
    Vector3 r = Quaternion::Inverse(localRotation) * (p - localPosition);
    return {r.x * SafeInverse(localScale.x), r.y * SafeInverse(localScale.y),
            r.z * SafeInverse(localScale.z)};
}

Vector3 Object::TransformVector(const Vector3& v) const {
    // Subtracting the transformed origin cancels the translation, leaving rotation and scale.
    return TransformPoint(v) - TransformPoint({});
}

void Object::SetPosition(const Vector3& p) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Object::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse must stand on the left.
    SetLocalRotation(parent ? Quaternion::Inverse(parent->Rotation()) * q : q);
}

Component* Object::AttachComponent(std::unique_ptr<Component> c, unsigned char tickHooks) {
    // Has to be set before the move below, which leaves c empty.
    c->tickHooks = tickHooks;
    return FrameContext::Current().Objects().Attach(this, std::move(c));
}

int Object::SendMessage(std::string_view operation) {
    return SendMessage(operation, OperationArg{});
}

// Reaches this object's own components, not its children, and returns how many had the operation.
// The list is copied because an operation may attach components while it runs.
int Object::SendMessage(std::string_view operation, const OperationArg& arg) {
    std::vector<Component*> list;
    for (auto& c : components)
        list.push_back(c.get());
    int n = 0;
    for (Component* c : list) {
        if (c->IsAlive() && c->CallOperation(operation, arg)) ++n;
    }
    return n;
}

void Destroy(Object* object) {
    if (object) FrameContext::Current().Objects().DestroyDeferred(object);
}
void Destroy(Component* component) {
    if (component) FrameContext::Current().Objects().DestroyDeferred(component);
}
void DestroyImmediate(Object* object) {
    if (object) FrameContext::Current().Objects().DestroyNow(object);
}
void DestroyImmediate(Component* component) {
    if (component) FrameContext::Current().Objects().DestroyNow(component, true);
}

std::vector<Object*> AllRootObjects() {
    std::vector<Object*> out;
    auto& scenes = FrameContext::Current().Scenes();
    for (Scene* s : scenes.LoadedScenes()) {
        auto roots = s->GetRootObjects();
        out.insert(out.end(), roots.begin(), roots.end());
    }
    // The persistent scene is asked separately, and its roots come after those of the loaded
    // scenes.
    auto kept = scenes.PersistentScene()->GetRootObjects();
    out.insert(out.end(), kept.begin(), kept.end());
    return out;
}

}  // namespace engine

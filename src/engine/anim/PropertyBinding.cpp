/*
 * Turns a path and a property name into a target that floats can be written to and read from. The
 * constructor sorts the name into a built-in kind, with an axis where one applies, or leaves it to
 * the components; Rebind then looks up the object and, if needed, the component. Set and Get work
 * from those stored results, so a changed object tree shows up only after another Rebind.
 */
#include "engine/anim/PropertyBinding.h"

#include "engine/scene/Object.h"

namespace engine {

namespace {
// "position.y" -> axis 1 when the name starts with prefix and ends with ".x", ".y" or ".z".
bool AxisOf(std::string_view name, std::string_view prefix, int& axis) {
    // The length test comes first, so the index below stays in range: "position.y" is 8 + 2
    // characters long, has its dot at index 8 and gives 'y' - 'x' = 1. axis is written only on
    // success.
    if (name.size() != prefix.size() + 2 || name.substr(0, prefix.size()) != prefix ||
        name[prefix.size()] != '.')
        return false;
    char c = name.back();
    if (c < 'x' || c > 'z') return false;
    axis = c - 'x';
    return true;
}

float& Axis(Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
float Axis(const Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
}  // namespace

Object* ResolvePath(Object& root, std::string_view path) {
    Object* base = &root;
    // Each pass climbs one parent: "../../Panel" becomes "../Panel", then "Panel". Climbing past
    // the top leaves base null and ends the loop.
    while (base && (path == ".." || path.starts_with("../"))) {
        base = base->Parent();
        path.remove_prefix(path.size() > 2 ? 3 : 2);
    }
    if (!base) return nullptr;
    return path.empty() ? base : base->Find(path);
}

PropertyBinding::PropertyBinding(Object& root, PropertyTarget t) : target(std::move(t)) {
    const std::string& p = target.Property;
    if (p == "active") {
        kind = Kind::Active;
    } else if (AxisOf(p, "position", axis)) {
        kind = Kind::Position;
    } else if (AxisOf(p, "scale", axis)) {
        kind = Kind::Scale;
    } else if (AxisOf(p, "rotation", axis) || AxisOf(p, "euler", axis)) {
        kind = Kind::Rotation;
    }
    Rebind(root);
}

void PropertyBinding::Rebind(Object& root) {
    object = ResolvePath(root, target.Path);
    component.Reset();
    searched = false;
    if (kind != Kind::Component || !object) return;
    // Probes by reading, so binding writes no value. A component that accepts writes but not reads
    // is missed here and left to FindComponent on the first Set.
    float probe = 0;
    for (const auto& c : object->Components()) {
        if (c->IsAlive() && c->GetAnimatedFloat(target.Property, probe)) {
            component = c.get();
            return;
        }
    }
}

// The search is itself the write: the first component to accept value becomes the target. After a
// failure searched stays true, so later calls give up at once until Rebind; after a success it is
// cleared, so a component that later goes away or refuses can be replaced.
bool PropertyBinding::FindComponent(float value) {
    if (searched) return false;
    searched = true;
    for (const auto& c : object->Components()) {
        if (c->IsAlive() && c->SetAnimatedFloat(target.Property, value)) {
            component = c.get();
            searched = false;
            return true;
        }
    }
    return false;
}

bool PropertyBinding::Set(float value) {
    Object* o = object.Get();
    if (!o) return false;
    switch (kind) {
        case Kind::Active:
            o->SetActive(value > 0.5f);
            return true;
        case Kind::Position: {
            Vector3 v = o->LocalPosition();
            Axis(v, axis) = value;
            o->SetLocalPosition(v);
            return true;
        }
        case Kind::Scale: {
            Vector3 v = o->LocalScale();
            Axis(v, axis) = value;
            o->SetLocalScale(v);
            return true;
        }
        case Kind::Rotation: {
            Vector3 v = o->LocalEulerAngles();
            Axis(v, axis) = value;
            o->SetLocalEulerAngles(v);
            return true;
        }
        case Kind::Component:
            if (Component* c = component.Get()) {
                if (c->SetAnimatedFloat(target.Property, value)) return true;
            }
            return FindComponent(value);
    }
    return false;
}

bool PropertyBinding::Get(float& value) const {
    Object* o = object.Get();
    if (!o) return false;
    switch (kind) {
        case Kind::Active:
            value = o->ActiveSelf() ? 1.0f : 0.0f;
            return true;
        case Kind::Position:
            value = Axis(o->LocalPosition(), axis);
            return true;
        case Kind::Scale:
            value = Axis(o->LocalScale(), axis);
            return true;
        case Kind::Rotation:
            value = Axis(o->LocalEulerAngles(), axis);
            return true;
        case Kind::Component: {
            Component* c = component.Get();
            return c && c->GetAnimatedFloat(target.Property, value);
        }
    }
    return false;
}

}  // namespace engine

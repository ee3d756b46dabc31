#pragma once
// Where an animated float goes: an object below the animated root (by a path of child names, "" for the
// root itself, leading "../" steps up to the parent) and a property of it. The transform and active flag are
// built in:
//   "active" (on when > 0.5), "position.x|y|z" (local), "scale.x|y|z" (local),
//   "rotation.x|y|z" or "euler.x|y|z" (local Euler angles in degrees).
// Any other name ("color.a", "material._CutVal", ...) goes to the first component of the target object
// that accepts it through Component::SetAnimatedFloat.
//
// A binding resolves its path once and keeps Refs, so sampling every frame does not search. A target
// that is missing at bind time stays missing until Rebind().

#include <string>
#include <string_view>

#include "engine/scene/Ref.h"

namespace engine {

class Object;
class Component;

// The object a path names from root: child names separated by '/', "" for root, leading "../" for
// the parent. Null when it does not exist.
Object* ResolvePath(Object& root, std::string_view path);

struct PropertyTarget {
    std::string Path;      // relative to the animated root; "" is the root
    std::string Property;  // see above
    bool operator==(const PropertyTarget&) const = default;
};

class PropertyBinding {
public:
    PropertyBinding() = default;
    PropertyBinding(Object& root, PropertyTarget target);

    void Rebind(Object& root);
    const PropertyTarget& Target() const { return target; }
    // The target object exists (the property itself may still be unknown to its components).
    bool Valid() const { return static_cast<bool>(object); }

    // False when nothing took the value.
    bool Set(float value);
    // False when the property cannot be read (the value is left alone).
    bool Get(float& value) const;

private:
    enum class Kind { Active, Position, Scale, Rotation, Component };
    bool FindComponent(float value);

    PropertyTarget target;
    Kind kind = Kind::Component;
    int axis = 0;
    Ref<Object> object;
    Ref<Component> component;
    bool searched = false;  // the components were tried once and none accepted
};

}  // namespace engine

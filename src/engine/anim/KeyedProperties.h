#pragma once
// Shorthands shared by the clip and timeline builders: keys of a vector, a colour or an on/off flag
// become one float curve per channel on the matching property (see PropertyBinding.h).
// Self provides Curve(path, property, curve).

#include <initializer_list>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"

namespace engine {

template <typename T>
struct TimedValue {
    float Time = 0;
    T Value{};
};

template <typename Self>
class KeyedProperties {
public:
    // Straight segments between the keys.
    Self& Float(std::string path, std::string property, std::initializer_list<TimedValue<float>> keys) {
        AnimationCurve c;
        for (const auto& k : keys)
            c.AddKey(k.Time, k.Value);
        return self().Curve(std::move(path), std::move(property), Straighten(std::move(c)));
    }
    Self& Position(std::string path, std::initializer_list<TimedValue<Vector3>> keys) {
        return Vector("position", std::move(path), keys);
    }
    Self& Scale(std::string path, std::initializer_list<TimedValue<Vector3>> keys) {
        return Vector("scale", std::move(path), keys);
    }
    // Local Euler angles in degrees.
    Self& Rotation(std::string path, std::initializer_list<TimedValue<Vector3>> keys) {
        return Vector("rotation", std::move(path), keys);
    }
    // Each state holds until the next key.
    Self& Active(std::string path, std::initializer_list<TimedValue<bool>> keys) {
        AnimationCurve c;
        for (const auto& k : keys) {
            c.AddKey(Keyframe{k.Time, k.Value ? 1.0f : 0.0f, Mathf::Infinity, Mathf::Infinity});
        }
        return self().Curve(std::move(path), "active", std::move(c));
    }
    // "color.r|g|b|a" on the target's components (renderers, text).
    Self& Colour(std::string path, std::initializer_list<TimedValue<Color>> keys) {
        AnimationCurve r, g, b, a;
        for (const auto& k : keys) {
            r.AddKey(k.Time, k.Value.r);
            g.AddKey(k.Time, k.Value.g);
            b.AddKey(k.Time, k.Value.b);
            a.AddKey(k.Time, k.Value.a);
        }
        self().Curve(path, "color.r", Straighten(std::move(r)));
        self().Curve(path, "color.g", Straighten(std::move(g)));
        self().Curve(path, "color.b", Straighten(std::move(b)));
        return self().Curve(std::move(path), "color.a", Straighten(std::move(a)));
    }
    Self& Alpha(std::string path, AnimationCurve curve) {
        return self().Curve(std::move(path), "color.a", std::move(curve));
    }
    // "material.<name>" on the target's components.
    Self& Material(std::string path, const std::string& name, AnimationCurve curve) {
        return self().Curve(std::move(path), "material." + name, std::move(curve));
    }

    // Sets each key's tangents to the slopes of its neighbouring segments.
    static AnimationCurve Straighten(AnimationCurve c) {
        AnimationCurve out;
        const auto& k = c.Keys();
        for (size_t i = 0; i < k.size(); ++i) {
            Keyframe key = k[i];
            key.InTangent = i > 0 ? Slope(k[i - 1], k[i]) : (k.size() > 1 ? Slope(k[0], k[1]) : 0);
            key.OutTangent = i + 1 < k.size() ? Slope(k[i], k[i + 1]) : key.InTangent;
            out.AddKey(key);
        }
        return out;
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
    static float Slope(const Keyframe& a, const Keyframe& b) {
        return b.Time != a.Time ? (b.Value - a.Value) / (b.Time - a.Time) : 0;
    }
    Self& Vector(const char* prefix, std::string path, std::initializer_list<TimedValue<Vector3>> keys) {
        AnimationCurve x, y, z;
        for (const auto& k : keys) {
            x.AddKey(k.Time, k.Value.x);
            y.AddKey(k.Time, k.Value.y);
            z.AddKey(k.Time, k.Value.z);
        }
        std::string p = prefix;
        self().Curve(path, p + ".x", Straighten(std::move(x)));
        self().Curve(path, p + ".y", Straighten(std::move(y)));
        return self().Curve(std::move(path), p + ".z", Straighten(std::move(z)));
    }
};

}  // namespace engine

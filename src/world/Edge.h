#pragma once
// An unordered pair of points kept in a canonical order, so that (a, b) and (b, a) compare equal.

#include "engine/core/Math.h"

namespace game {

struct Edge {
    engine::Vector3 v1;
    engine::Vector3 v2;

    Edge(const engine::Vector3& a, const engine::Vector3& b) {
        if (Less(b, a)) {
            v1 = b;
            v2 = a;
        } else {
            v1 = a;
            v2 = b;
        }
    }
    bool operator==(const Edge&) const = default;

private:
    static bool Less(const engine::Vector3& a, const engine::Vector3& b) {
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.z < b.z;
    }
};

}  // namespace game

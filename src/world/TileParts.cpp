/*
 * Sorts a block visual's child objects by name into lists per side mask, then switches a chosen
 * subset on at each redraw. Initialize has to fill the lists before UpdateSides can show anything.
 * UpdateSides first turns every listed piece off, then picks again with seeds derived from the
 * owner's instance id, so equal masks give an equal look. The global random generator is borrowed
 * for this and restored on the way out.
 */
#include "world/TileParts.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "world/WorldObject.h"

namespace game {

namespace {

// Seeds made from consecutive instance ids give the generator's first draws a visible pattern (rows
// of blocks alike), so identities are the ids mixed, which stays stable for each object.
int Mixed(int id, uint32_t salt) {
    // Unsigned arithmetic lets the products wrap. The final mask keeps the result between 0 and
    // 2^30 - 1, so adding a side mask to it in EnableRandom cannot overflow an int.
    uint32_t x = static_cast<uint32_t>(id) ^ salt;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return static_cast<int>(x & 0x3fffffffu);
}

// Puts the global generator back as it was: the looks reseed it, the game's rules must not notice.
class KeepRandomState {
public:
    // Restores in the destructor, so early returns are covered and guards can nest, as
    // EnableRandom's does inside UpdateSides.
    KeepRandomState() : saved(engine::Random::GetState()) {}
    ~KeepRandomState() { engine::Random::SetState(saved); }
    KeepRandomState(const KeepRandomState&) = delete;
    KeepRandomState& operator=(const KeepRandomState&) = delete;

private:
    engine::RandomState saved;
};

void SetAll(const TileParts::PieceList& list, bool active) {
    for (const auto& ref : list) {
        if (engine::Object* o = ref.Get()) o->SetActive(active);
    }
}

// Draws from the global generator as it stands, so the caller must seed it first to get a
// repeatable pick.
void ShowOneOf(const TileParts::PieceList& list) {
    if (list.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(list.size()));
    if (engine::Object* o = list[static_cast<size_t>(pick)].Get()) o->SetActive(true);
}

bool Contains(std::string_view name, std::string_view word) {
    return name.find(word) != std::string_view::npos;
}

}  // namespace

int TileParts::Identity() const {
    return Mixed(Owner().InstanceId(), 0x51ed270bu);
}

int TileParts::ObjectIdentity() const {
    return Mixed(Owner().InstanceId(), 0x9e3779b9u);
}

// The search is case-sensitive: "TopLeft" gives 4 | 1 = 5, while "Outleft" does not count as Left.
int TileParts::GetSides(std::string_view name) {
    int m = 0;
    if (Contains(name, "Left")) m |= static_cast<int>(TileSide::Left);
    if (Contains(name, "Right")) m |= static_cast<int>(TileSide::Right);
    if (Contains(name, "Top")) m |= static_cast<int>(TileSide::Top);
    if (Contains(name, "Down")) m |= static_cast<int>(TileSide::Down);
    return m;
}

void TileParts::ArrayAdd(PieceList& list, engine::Object* element) {
    list.emplace_back(element);
}

void TileParts::Initialize() {
    Mid.clear();
    MidOutleft.clear();
    MidOutright.clear();
    Parts.assign(MaskCount, PartsPerSide{});
    for (engine::Object* child : Owner().Children()) {
        const std::string_view name = child->Name();
        // Tested before the sides, so a middle piece never lands in Parts whatever else its name
        // holds.
        if (Contains(name, "Middle")) {
            if (Contains(name, "Outleft"))
                ArrayAdd(MidOutleft, child);
            else if (Contains(name, "Outright"))
                ArrayAdd(MidOutright, child);
            else
                ArrayAdd(Mid, child);
            continue;
        }
        const int m = GetSides(name);
        const bool ornament = Contains(name, "Ornament");
        if (m == 0 && !ornament) continue;
        child->SetActive(false);
        PartsPerSide& entry = Parts[static_cast<size_t>(m)];
        if (ornament)
            ArrayAdd(entry.Ornaments, child);
        else if (Contains(name, "Joint"))
            ArrayAdd(entry.Joints, child);
        else
            ArrayAdd(entry.Sides, child);
    }
}

void TileParts::UpdateSides(TileSide sides, TileSide emptySides) {
    const WorldObject* tile = Tile.Get();
    const bool outLeft = tile && tile->Outleft;
    const bool outRight = tile && tile->Outright;
    if (tile) {
        // A hidden visual returns here, before its initial neighbours are recorded or any piece is
        // touched.
        const bool hidden = (OnlyOut && !outLeft && !outRight) || (OnlyOutLeft && !outLeft) ||
                            (OnlyOutRight && !outRight) || (OnlyIn && (outLeft || outRight));
        if (hidden) {
            Owner().SetActive(false);
            return;
        }
        Owner().SetActive(true);
    }
    // All doubles as "not recorded yet": the first mask with a cleared flag is kept for good, so
    // cells emptied later gain no ornaments.
    if (initialEmptySides == TileSide::All) initialEmptySides = emptySides;

    KeepRandomState keep;
    SetAll(Mid, false);
    SetAll(MidOutleft, false);
    SetAll(MidOutright, false);
    engine::Random::InitState(Identity());
    const PieceList* candidates = &Mid;
    // The right wall is tested last and wins on a block sticking out of both; an empty list leaves
    // the earlier choice.
    if (outLeft && !MidOutleft.empty()) candidates = &MidOutleft;
    if (outRight && !MidOutright.empty()) candidates = &MidOutright;
    ShowOneOf(*candidates);

    if (Parts.empty()) return;
    const int entries = std::min(static_cast<int>(Parts.size()), MaskCount);
    for (int m = 0; m < entries; ++m) {
        const PartsPerSide& entry = Parts[static_cast<size_t>(m)];
        SetAll(entry.Sides, false);
        SetAll(entry.Ornaments, false);
        SetAll(entry.Joints, false);
    }
    // A separate seed keeps the ornament lottery independent of the middle piece drawn above.
    engine::Random::InitState(ObjectIdentity());
    // One block in six may carry ornaments.
    const int a = engine::Random::Range(0, 6);
    for (int m = 0; m < entries; ++m) {
        const PartsPerSide& entry = Parts[static_cast<size_t>(m)];
        const TileSide mask = static_cast<TileSide>(m);
        // One uncovered side is enough: mask 5 (Left and Top) counts as open when only Top is.
        // Ornaments are stricter: with a recorded mask of 14 (left was empty), mask 1 qualifies
        // but mask 5 does not, as 5 & 14 = 4.
        if (HasAny(mask, sides)) {
            EnableRandom(entry.Sides, m, 1);
            // Only where every side of the mask faced an open cell from the start.
            if (a == 0 && !HasAny(mask, initialEmptySides)) EnableRandom(entry.Ornaments, m, OrnametChance);
        } else {
            EnableRandom(entry.Joints, m, JointChance);
        }
    }
}

void TileParts::EnableRandom(const PieceList& list, int side, float chance) {
    if (list.empty()) return;
    KeepRandomState keep;
    // Each mask gets its own seed, so a change on one side does not alter the draws of the others.
    engine::Random::InitState(Identity() + side);
    const float u = engine::Random::Value();
    // A chance of 0.25 needs u of at least 0.75; a chance of 1 always passes.
    if (u >= 1.0f - chance) ShowOneOf(list);
}

}  // namespace game

#pragma once
// The side-drawing component of a block's visual. A block is drawn from interchangeable pieces: a
// middle piece, side pieces on the sides not covered by a block of the same kind, joint pieces on the
// covered sides and, on one block in six, ornaments on sides that faced open cells from the start.
// The section hands the component the block's side masks whenever they change, and it switches the
// pieces on and off. Every choice reseeds the global generator from stable identities, so a block
// keeps its look whenever it is redrawn; the generator's state is put back afterwards, so drawing a
// block never changes what the rest of the game draws next.

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "world/TileSide.h"

namespace engine {
class Object;
}

namespace game {

class WorldObject;

class TileParts : public engine::Component {
public:
    using PieceList = std::vector<engine::Ref<engine::Object>>;

    // The pieces of one side mask.
    struct PartsPerSide {
        PieceList Sides;
        PieceList Ornaments;
        PieceList Joints;
    };

    // One entry per TileSide mask, 0 to 15.
    static constexpr int MaskCount = 16;

    // Chance of an ornament on an eligible side.
    float OrnametChance = 1;
    // Chance of a joint piece on a covered side.
    float JointChance = 1;
    // The block this visual belongs to (may be none: then the visual always shows).
    engine::Ref<WorldObject> Tile;
    // Middle pieces, one shown; the Outleft and Outright lists replace them on blocks sticking out of
    // that wall.
    PieceList Mid;
    PieceList MidOutleft;
    PieceList MidOutright;
    // Indexed by a TileSide mask; empty when the visual has no side pieces.
    std::vector<PartsPerSide> Parts;
    // Which blocks this visual shows on, by how they stick out of the section's walls.
    bool OnlyOut = false;
    bool OnlyIn = false;
    bool OnlyOutLeft = false;
    bool OnlyOutRight = false;

    // Sorts the children into the lists by their names: "Middle" (with "Outleft" or "Outright") are
    // middle pieces; any other child naming "Left", "Right", "Top" or "Down" (or naming "Ornament")
    // is switched off and goes to the entry of that mask as an ornament ("Ornament"), a joint
    // ("Joint") or a side piece. Children matching none of this are left alone.
    void Initialize();

    // sides: the sides not covered by a block of the same kind; emptySides: a flag is cleared for each
    // side whose neighbour cell is empty.
    virtual void UpdateSides(TileSide sides, TileSide emptySides);

    // Switches on one piece of the list drawn at random, with the given chance, reseeded from this
    // component's identity and the side.
    void EnableRandom(const PieceList& list, int side, float chance);

    // The mask that a piece's name spells: Left 1, Right 2, Top 4, Down 8.
    static int GetSides(std::string_view name);
    static void ArrayAdd(PieceList& list, engine::Object* element);

    // The neighbour mask recorded at the first update that did not find all four neighbours.
    TileSide InitialEmptySides() const { return initialEmptySides; }
    // The seed of this component's own choices, and of the visual object's ornament lottery: stable for
    // the life of the object, and different between objects made one after the other.
    int Identity() const;
    int ObjectIdentity() const;

private:
    TileSide initialEmptySides = TileSide::All;
};

}  // namespace game

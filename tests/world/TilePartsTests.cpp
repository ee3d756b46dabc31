/*
 * Checks which child pieces a block's visual switches on for the masks passed to UpdateSides. A
 * helper builds a visual whose children are named after the sides they belong to; Initialize sorts
 * them into lists by mask, and the tests count or snapshot the active pieces after each update.
 * The order of updates matters, because the first one with a side lacking a neighbour fixes where
 * ornaments may appear. Random choices are checked over many fresh blocks with wide bounds, and by
 * redrawing one block and expecting the same look. The last test runs frames to check a glow that
 * depends on a block's coins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "support/EngineFixture.h"
#include "world/Breakable.h"
#include "world/CoinGlow.h"
#include "world/TileParts.h"
#include "world/WorldObject.h"

using game::TileParts;
using game::TileSide;

namespace {

constexpr TileSide None = TileSide::None;
constexpr TileSide All = TileSide::All;

// A null reference counts as off. ActiveSelf reads the piece's own switch and not its parents', so
// pieces of a hidden visual can still be compared.
bool On(const engine::Ref<engine::Object>& piece) {
    return piece && piece->ActiveSelf();
}

int CountOn(const TileParts::PieceList& list) {
    int n = 0;
    for (const auto& p : list)
        n += On(p) ? 1 : 0;
    return n;
}

class TilePartsTest : public testsupport::EngineTest {
protected:
    // A block with a visual holding, for every mask 1 to 15, `variants` side pieces, ornaments and
    // joints, a joint for mask 0, and three middles, sorted by Initialize.
    TileParts* MakeVisual(int variants = 2, engine::Object** blockOut = nullptr) {
        engine::Object* block = Make("Block");
        auto* wo = block->AddComponent<game::WorldObject>();
        engine::Object* visual = Make("Visual", block);
        auto* parts = visual->AddComponent<TileParts>();
        // Linked by hand: the visual asks this block whether it sticks out of a wall.
        parts->Tile = wo;
        for (const char* name : {"Middle A", "Middle B", "Middle C", "Middle Outleft", "Middle Outright"})
            Make(name, visual);
        // The bits are Left 1, Right 2, Top 4 and Down 8, so mask 13 = 1 + 4 + 8 gives the name
        // "LeftTopDown".
        for (int m = 1; m < 16; ++m) {
            std::string sides;
            if (m & 1) sides += "Left";
            if (m & 2) sides += "Right";
            if (m & 4) sides += "Top";
            if (m & 8) sides += "Down";
            // The number at the end only tells variants apart; sorting ignores it, so all variants
            // of a mask share one list.
            for (int v = 0; v < variants; ++v) {
                const std::string tag = " " + std::to_string(v);
                Make(sides + tag, visual);
                Make(sides + " Ornament" + tag, visual);
                Make(sides + " Joint" + tag, visual);
            }
        }
        // Mask 0 pieces cannot be named by sides; an ornament without sides goes to entry 0.
        Make("Ornament", visual);
        // Sorts the children present at this moment. Anything made later has to be put into a list
        // by hand, like the joint below.
        parts->Initialize();
        // Entry 0's joint is added by hand, as a template would.
        TileParts::ArrayAdd(parts->Parts[0].Joints, Make("Joint", visual));
        // Initialize switches side pieces off as it sorts them. This joint came after it and would
        // otherwise start out lit.
        parts->Parts[0].Joints.back()->SetActive(false);
        if (blockOut) *blockOut = block;
        return parts;
    }

    // Lists the state of each sorted piece in a fixed order, so two snapshots match only if the
    // same pieces are lit, not just the same number of them. Visuals built with the same number of
    // variants can be compared as well.
    std::vector<bool> Snapshot(const TileParts& parts) {
        std::vector<bool> states;
        for (const auto* list : {&parts.Mid, &parts.MidOutleft, &parts.MidOutright}) {
            for (const auto& p : *list)
                states.push_back(On(p));
        }
        for (const auto& entry : parts.Parts) {
            for (const auto* list : {&entry.Sides, &entry.Ornaments, &entry.Joints}) {
                for (const auto& p : *list)
                    states.push_back(On(p));
            }
        }
        return states;
    }

    // Tells an ornamented block from a plain one by its lit pieces, as the draw itself cannot be
    // seen from here.
    static bool HasOrnaments(const TileParts& parts) {
        for (const auto& entry : parts.Parts) {
            if (CountOn(entry.Ornaments) > 0) return true;
        }
        return false;
    }
};

TEST_F(TilePartsTest, InitializeSortsChildrenByTheirNames) {
    engine::Object* visual = Make("Visual");
    auto* parts = visual->AddComponent<TileParts>();
    // An empty list name means the child is sorted nowhere, and mask -1 means it has no mask. The
    // order of sides in a name does not matter: "TopRight" is 4 + 2 = 6.
    struct Case {
        const char* name;
        const char* list;  // where it ends up
        int mask;
        bool switchedOff;
    } cases[] = {
        {"Middle", "Mid", -1, false},
        {"Middle Outleft", "MidOutleft", -1, false},
        {"MiddleOutright 2", "MidOutright", -1, false},
        {"Left", "Sides", 1, true},
        {"TopRight Joint", "Joints", 6, true},
        {"Down Ornament", "Ornaments", 8, true},
        {"LeftTopDown", "Sides", 13, true},
        {"Ornament", "Ornaments", 0, true},
        {"Prop", "", -1, false},
        // Lower-case "left" is no side: "Outleft" outside a middle name means nothing.
        {"Outleft", "", -1, false},
    };
    for (const auto& c : cases)
        Make(c.name, visual);
    parts->Initialize();
    ASSERT_EQ(parts->Parts.size(), 16u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Children keep the order in which they were made, so child i belongs to case i.
        engine::Object* child = visual->Children()[i];
        auto holds = [child](const TileParts::PieceList& list) {
            for (const auto& p : list) {
                if (p.Get() == child) return true;
            }
            return false;
        };
        const std::string list = c.list;
        EXPECT_EQ(holds(parts->Mid), list == "Mid") << c.name;
        EXPECT_EQ(holds(parts->MidOutleft), list == "MidOutleft") << c.name;
        EXPECT_EQ(holds(parts->MidOutright), list == "MidOutright") << c.name;
        // All sixteen entries are searched, not just the expected one, so a piece filed under a
        // second mask would show up.
        for (int m = 0; m < 16; ++m) {
            const auto& entry = parts->Parts[static_cast<size_t>(m)];
            EXPECT_EQ(holds(entry.Sides), list == "Sides" && m == c.mask) << c.name << " mask " << m;
            EXPECT_EQ(holds(entry.Joints), list == "Joints" && m == c.mask) << c.name << " mask " << m;
            EXPECT_EQ(holds(entry.Ornaments), list == "Ornaments" && m == c.mask) << c.name << " mask " << m;
        }
        // Pieces that depend on sides start switched off until an update picks them. Middles and
        // unknown children are left on.
        EXPECT_EQ(child->ActiveSelf(), !c.switchedOff) << c.name;
    }
    // Sorting again starts from empty lists.
    parts->Initialize();
    // One middle and not two: sorting a second time does not add the same children again.
    EXPECT_EQ(parts->Mid.size(), 1u);
    EXPECT_EQ(parts->Parts[13].Sides.size(), 1u);
}

TEST_F(TilePartsTest, SideMasksChooseSidesAndJoints) {
    struct Case {
        TileSide sides;
        const char* what;
    } cases[] = {{All, "a lone block"},
                 {None, "a block covered on all sides"},
                 {TileSide::Left | TileSide::Top, "open on the left and on top"}};
    for (const Case& c : cases) {
        // A new visual for each case, since the first update leaves a record that later ones
        // depend on.
        TileParts* parts = MakeVisual();
        parts->UpdateSides(c.sides, c.sides == All ? None : All);
        // Exactly one of the three plain middles is lit, whatever the sides.
        EXPECT_EQ(CountOn(parts->Mid), 1) << c.what;
        EXPECT_EQ(CountOn(parts->MidOutleft) + CountOn(parts->MidOutright), 0) << c.what;
        for (int m = 0; m < 16; ++m) {
            const auto& entry = parts->Parts[static_cast<size_t>(m)];
            // One shared side is enough to open a mask. With Left and Top open (1 + 4 = 5), mask 3
            // is open through Left, while mask 10, Right and Down, is not.
            const bool open = (m & static_cast<int>(c.sides)) != 0;
            // One piece of a list at most, and only where the mask says.
            EXPECT_EQ(CountOn(entry.Sides), open ? 1 : 0) << c.what << ", mask " << m;
            // Joints are the opposite of sides: they fill the masks that are not open. Mask 0
            // shares no bit with anything, so its joint is lit even on a lone block.
            EXPECT_EQ(CountOn(entry.Joints), open ? 0 : (entry.Joints.empty() ? 0 : 1))
                << c.what << ", mask " << m;
        }
    }
}

TEST_F(TilePartsTest, OrnamentsOnlyOnOneBlockInSixAndOnlyWhereTheFirstNeighboursWereEmpty) {
    // First update with every side empty: an ornamented block carries one on every open mask.
    int ornamented = 0, plain = 0;
    for (int i = 0; i < 60; ++i) {
        // With one variant per mask, the number of lit ornaments equals the number of masks that
        // show one.
        TileParts* parts = MakeVisual(1);
        parts->UpdateSides(All, None);
        int shown = 0;
        for (int m = 1; m < 16; ++m)
            shown += CountOn(parts->Parts[static_cast<size_t>(m)].Ornaments);
        // The draw is made once for the whole block, not per mask, so either all fifteen open
        // masks carry an ornament or none does.
        EXPECT_TRUE(shown == 0 || shown == 15) << shown;
        (shown ? ornamented : plain) += 1;
        EXPECT_EQ(CountOn(parts->Parts[0].Ornaments), 0) << "mask 0 is never open";
    }
    // One in six of 60 blocks is about 10. The two bounds accept 3 to 19 ornamented blocks, wide
    // enough for chance but too narrow for a draw of one in two.
    EXPECT_GT(ornamented, 2);
    EXPECT_GT(plain, ornamented * 2);

    // Neighbours on the left and on top at the first update: those masks never get ornaments, even
    // once the neighbours are gone.
    int checked = 0;
    for (int i = 0; i < 60; ++i) {
        TileParts* parts = MakeVisual(1);
        // The second argument marks the sides that have a neighbour. This first call fixes Left
        // and Top as occupied, and the next call, with all neighbours gone, must not lift that.
        parts->UpdateSides(All, TileSide::Left | TileSide::Top);
        parts->UpdateSides(All, None);
        EXPECT_EQ(parts->InitialEmptySides(), TileSide::Left | TileSide::Top);
        // A block without ornaments says nothing about where they are allowed.
        if (!HasOrnaments(*parts)) continue;
        ++checked;
        for (int m = 1; m < 16; ++m) {
            // 5 is Left 1 + Top 4, so only masks 2, 8 and 10 may carry an ornament. Mask 3 may
            // not, because it includes Left.
            const bool allowed = (m & 5) == 0;  // neither Left nor Top
            EXPECT_EQ(CountOn(parts->Parts[static_cast<size_t>(m)].Ornaments), allowed ? 1 : 0)
                << "mask " << m;
        }
    }
    // Makes sure that at least one ornamented block came up, or the loop would have passed without
    // testing anything.
    EXPECT_GT(checked, 0);
}

TEST_F(TilePartsTest, FirstMaskIsRecordedOnlyOnceABlockLacksANeighbour) {
    TileParts* parts = MakeVisual();
    parts->UpdateSides(None, All);
    EXPECT_EQ(parts->InitialEmptySides(), All) << "all four neighbours: nothing recorded yet";
    // The lower neighbour is gone, so this is the first mask worth recording: 1 + 2 + 4 = 7.
    parts->UpdateSides(TileSide::Down, TileSide::Left | TileSide::Right | TileSide::Top);
    EXPECT_EQ(parts->InitialEmptySides(), TileSide::Left | TileSide::Right | TileSide::Top);
    parts->UpdateSides(All, None);
    // The record is written once. A later update with no neighbours at all does not replace it.
    EXPECT_EQ(parts->InitialEmptySides(), TileSide::Left | TileSide::Right | TileSide::Top);
}

TEST_F(TilePartsTest, RedrawingShowsTheSamePiecesAndBlocksDiffer) {
    std::vector<std::vector<bool>> looks;
    for (int i = 0; i < 12; ++i) {
        // Three variants per mask leave many possible looks, so two blocks rarely match by chance.
        TileParts* parts = MakeVisual(3);
        parts->UpdateSides(All, None);
        const std::vector<bool> first = Snapshot(*parts);
        // A neighbour comes and goes.
        parts->UpdateSides(TileSide::Left | TileSide::Top | TileSide::Down, TileSide::Left | TileSide::Top);
        // The same masks as at first, after different ones in between. The choice must follow from
        // the block itself and not from how often it was drawn.
        parts->UpdateSides(All, None);
        EXPECT_EQ(Snapshot(*parts), first) << "block " << i;
        looks.push_back(first);
    }
    // Reseeding from each block's own identity gives the blocks different looks.
    int distinct = 0;
    for (size_t i = 1; i < looks.size(); ++i)
        distinct += looks[i] != looks[0] ? 1 : 0;
    // Eleven blocks are compared with the first, and at least seven must differ. The rest is room
    // for looks that happen to be equal.
    EXPECT_GT(distinct, 6);
}

TEST_F(TilePartsTest, DrawingLeavesTheGlobalGeneratorAsItWas) {
    TileParts* parts = MakeVisual();
    engine::Random::InitState(1234);
    // Values in a braced list are evaluated from left to right, so the array holds the first three
    // draws after the seed in order.
    const int expected[3] = {engine::Random::Range(0, 1000000), engine::Random::Range(0, 1000000),
                             engine::Random::Range(0, 1000000)};
    // Back to the same seed: if drawing used up or reseeded the shared generator, the sequence
    // below would not begin at the first value again.
    engine::Random::InitState(1234);
    parts->UpdateSides(All, None);
    // Also called directly, because it picks pieces at random by itself and must put the generator
    // back without help from UpdateSides.
    parts->EnableRandom(parts->Parts[3].Sides, 3, 1);
    for (int e : expected)
        EXPECT_EQ(engine::Random::Range(0, 1000000), e);
}

TEST_F(TilePartsTest, JointChanceLimitsJoints) {
    struct Case {
        float chance;
        double least, most;
    } cases[] = {{0.0f, 0.0, 0.0}, {0.5f, 0.3, 0.7}, {1.0f, 1.0, 1.0}};
    // Chances 0 and 1 leave nothing to luck and are checked exactly. For 0.5 the share may lie
    // between 0.3 and 0.7.
    for (const Case& c : cases) {
        int shown = 0, total = 0;
        for (int i = 0; i < 30; ++i) {
            TileParts* parts = MakeVisual(1);
            parts->JointChance = c.chance;
            // With no side open, each of the sixteen entries may show its joint, so the chance
            // alone decides.
            parts->UpdateSides(None, All);
            for (const auto& entry : parts->Parts) {
                shown += CountOn(entry.Joints);
                // Counts entries, which equals joints here because each entry holds exactly one.
                // Thirty blocks give 30 * 16 = 480.
                ++total;
            }
            // The same draw decides again on a redraw.
            const std::vector<bool> before = Snapshot(*parts);
            parts->UpdateSides(None, All);
            EXPECT_EQ(Snapshot(*parts), before);
        }
        const double share = static_cast<double>(shown) / total;
        EXPECT_GE(share, c.least) << c.chance;
        EXPECT_LE(share, c.most) << c.chance;
    }
}

TEST_F(TilePartsTest, VisualsShowOnlyOnTheBlocksTheyAreFor) {
    struct Case {
        bool onlyOut, onlyIn, onlyOutLeft, onlyOutRight;
        bool outleft, outright;
        bool shown;
    } cases[] = {
        {false, false, false, false, false, false, true}, {true, false, false, false, false, false, false},
        {true, false, false, false, true, false, true},   {false, true, false, false, true, false, false},
        {false, true, false, false, false, false, true},  {false, false, true, false, false, true, false},
        {false, false, true, false, true, false, true},   {false, false, false, true, false, true, true},
        {false, false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        engine::Object* block = nullptr;
        TileParts* parts = MakeVisual(1, &block);
        auto* wo = block->GetComponent<game::WorldObject>();
        // Drawn once before the conditions are set, so there is a known look to compare with.
        parts->UpdateSides(None, All);
        const std::vector<bool> before = Snapshot(*parts);
        parts->OnlyOut = c.onlyOut;
        parts->OnlyIn = c.onlyIn;
        parts->OnlyOutLeft = c.onlyOutLeft;
        parts->OnlyOutRight = c.onlyOutRight;
        wo->Outleft = c.outleft;
        wo->Outright = c.outright;
        // Opening all sides would change the pieces of a visual that is shown, so an unchanged
        // snapshot proves that a hidden one was left alone.
        parts->UpdateSides(All, None);
        // The condition switches the visual's own object and not the pieces one by one.
        EXPECT_EQ(parts->Owner().ActiveSelf(), c.shown);
        if (!c.shown) {
            EXPECT_EQ(Snapshot(*parts), before) << "a hidden visual keeps its pieces";
        }
    }
    // Without a block the visual always shows.
    TileParts* loose = MakeVisual(1);
    loose->Tile = nullptr;
    // Set on purpose: on a block that does not stick out this condition would hide the visual, but
    // without a block there is nothing to test it against.
    loose->OnlyOut = true;
    loose->UpdateSides(All, None);
    EXPECT_TRUE(loose->Owner().ActiveSelf());
}

TEST_F(TilePartsTest, BlocksStickingOutOfAWallUseTheirOwnMiddles) {
    struct Case {
        bool outleft, outright, emptyOutleft;
        const char* shown;
    } cases[] = {{false, false, false, "Mid"},
                 {true, false, false, "MidOutleft"},
                 {false, true, false, "MidOutright"},
                 {true, false, true, "Mid"}};
    for (const Case& c : cases) {
        engine::Object* block = nullptr;
        TileParts* parts = MakeVisual(1, &block);
        auto* wo = block->GetComponent<game::WorldObject>();
        wo->Outleft = c.outleft;
        wo->Outright = c.outright;
        // Emptied after sorting, so the block sticks out on the left but has no middle for it and
        // falls back to a plain one.
        if (c.emptyOutleft) parts->MidOutleft.clear();
        parts->UpdateSides(All, None);
        const std::string shown = c.shown;
        // The three counts together demand exactly one lit middle, taken from the expected list.
        EXPECT_EQ(CountOn(parts->Mid), shown == "Mid" ? 1 : 0) << c.shown;
        EXPECT_EQ(CountOn(parts->MidOutleft), shown == "MidOutleft" ? 1 : 0) << c.shown;
        EXPECT_EQ(CountOn(parts->MidOutright), shown == "MidOutright" ? 1 : 0) << c.shown;
    }
}

TEST_F(TilePartsTest, ShortOrDamagedListsAreSkipped) {
    TileParts* parts = MakeVisual(1);
    // Keeps the entries for masks 0 to 4 only; masks 5 to 15 have no entry to look up.
    parts->Parts.resize(5);
    // The list still refers to the destroyed piece, and cutting it to one element leaves the
    // middle no other choice.
    engine::DestroyImmediate(parts->Mid[0].Get());
    parts->Mid.resize(1);
    parts->UpdateSides(All, None);
    // Mask 4, Top, is the last entry left and must still be drawn.
    EXPECT_EQ(CountOn(parts->Parts[4].Sides), 1);
    // With no entries at all, an update has to pass over the sides altogether.
    parts->Parts.clear();
    parts->UpdateSides(All, None);
    EXPECT_EQ(CountOn(parts->MidOutleft), 0);
}

TEST_F(TilePartsTest, CoinGlowShowsOnUnbrokenBlocksHoldingMoreThanTwentyCoins) {
    struct Case {
        int coins;
        bool broken;
        bool lit;
    } cases[] = {{21, false, true}, {20, false, false}, {0, false, false}, {21, true, false}};
    // 21 and 20 coins stand on either side of the limit: twenty is not yet enough.
    for (const Case& c : cases) {
        engine::Object* block = Make("Block");
        auto* wo = block->AddComponent<game::WorldObject>();
        wo->Breakable = block->AddComponent<game::Breakable>();
        engine::Object* glow = Make("Glow", block);
        auto* component = block->AddComponent<game::CoinGlow>();
        component->Activate = glow;
        wo->Coins = c.coins;
        // Broken before the first frame, so the glow starts out with a block that is already
        // broken.
        if (c.broken) wo->Breakable->Break(engine::Vector3::Zero(), nullptr);
        Frames(2);
        // Nothing here assigns the block; the component finds it on its own object.
        EXPECT_EQ(component->Wo.Get(), wo);
        EXPECT_EQ(glow->ActiveSelf(), c.lit) << c.coins << (c.broken ? " broken" : "");
    }
    // The glow follows the coins.
    engine::Object* block = Make("Block");
    auto* wo = block->AddComponent<game::WorldObject>();
    engine::Object* glow = Make("Glow", block);
    // This block has no Breakable, and the glow treats it as unbroken.
    block->AddComponent<game::CoinGlow>()->Activate = glow;
    wo->Coins = 30;
    Frames(1);
    EXPECT_TRUE(glow->ActiveSelf());
    // The coins are looked at again as frames run, so the glow goes out one frame after they drop,
    // with no call from the block.
    wo->Coins = 5;
    Frames(1);
    EXPECT_FALSE(glow->ActiveSelf());
}

}  // namespace

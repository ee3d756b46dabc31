/*
 * Builds character and dragon looks on bare scene objects and checks what their users rely on: the
 * returned pointers, the place of each part in the hierarchy, the sorting layer and the colours.
 * The tests make their objects through the engine fixture, hand them to the look builders and
 * compare the returned look with what the scene holds. Colours turns a look's surfaces into one
 * set of integer triples, so that two palettes can be compared as a whole.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "content/looks/CharacterLooks.h"
#include "content/looks/DragonLooks.h"
#include "content/looks/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

class CreatureLooksTest : public testsupport::EngineTest {};

// The colours a look is drawn in, as comparable numbers.
std::set<std::tuple<int, int, int>> Colours(const std::vector<engine::Renderer*>& surfaces) {
    std::set<std::tuple<int, int, int>> out;
    for (engine::Renderer* r : surfaces) {
        // The cast is unchecked, so the surfaces passed in must be SpriteRenderers. Cutting to int
        // allows exact comparison: a channel of 0.5 becomes 127.
        for (const auto& s : static_cast<engine::SpriteRenderer*>(r)->Shapes())
            out.insert({int(s.Fill.r * 255), int(s.Fill.g * 255), int(s.Fill.b * 255)});
    }
    return out;
}

TEST_F(CreatureLooksTest, CharactersFitTheClipsAndLookApart) {
    const game::CharacterStyle* styles[] = {&game::CharacterStyles::Digger(), &game::CharacterStyles::Miner(),
                                            &game::CharacterStyles::Robot()};
    std::vector<std::set<std::tuple<int, int, int>>> palettes;
    for (const game::CharacterStyle* style : styles) {
        engine::Object* model = Make("Model");
        const game::CharacterLook look = game::AddCharacterLooks(model, *style);
        // The clips swing the child "Hammer" and move the model itself.
        ASSERT_NE(look.Hammer, nullptr) << style->Name;
        EXPECT_EQ(model->Find("Hammer"), look.Hammer) << style->Name;
        ASSERT_EQ(look.Surfaces.size(), 2u) << style->Name;
        EXPECT_EQ(&look.Surfaces[0]->Owner(), model);
        for (engine::Renderer* r : look.Surfaces)
            EXPECT_EQ(r->SortingLayer(), game::sorting::Character) << style->Name;
        palettes.push_back(Colours(look.Surfaces));
        // Compared by address: the lookup has to return the shared style itself, not an equal
        // copy.
        EXPECT_EQ(&game::CharacterStyles::ForName(style->Name), style);
    }
    EXPECT_NE(palettes[0], palettes[1]);
    EXPECT_NE(palettes[0], palettes[2]);
    EXPECT_NE(palettes[1], palettes[2]);
    // An unknown name falls back to the digger.
    EXPECT_EQ(&game::CharacterStyles::ForName("nobody"), &game::CharacterStyles::Digger());

    // A model that already has a body and a hammer is redrawn in place, not doubled.
    engine::Object* model = Make("Model");
    engine::Object* hammer = Make("Hammer", model);
    // An offset that shows whether the builder kept the hammer's transform or reset it.
    hammer->SetLocalPosition({0.3f, 0, 0});
    model->AddComponent<engine::SpriteRenderer>();
    const game::CharacterLook look = game::AddCharacterLooks(model, game::CharacterStyles::Robot());
    EXPECT_EQ(look.Hammer, hammer);
    EXPECT_FLOAT_EQ(hammer->LocalPosition().x, 0.3f);
    EXPECT_EQ(model->GetComponents<engine::SpriteRenderer>().size(), 1u);
    EXPECT_EQ(game::AddCharacterLooks(nullptr, game::CharacterStyles::Robot()).Hammer, nullptr);
}

TEST_F(CreatureLooksTest, DragonHasAModelToHideAndAMouth) {
    engine::Object* root = Make("Dragon");
    const game::DragonLook look = game::AddDragonLooks(root);
    ASSERT_NE(look.Model, nullptr);
    EXPECT_EQ(look.Model->Parent(), root);
    ASSERT_NE(look.Body, nullptr);
    ASSERT_NE(look.Mouth, nullptr);
    EXPECT_EQ(look.Mouth->Parent(), look.Model);
    EXPECT_GT(look.Mouth->LocalPosition().x, 0.5f) << "it faces right";
    EXPECT_GE(look.Surfaces.size(), 2u);
    for (engine::Renderer* r : look.Surfaces) {
        EXPECT_EQ(r->SortingLayer(), game::sorting::Creatures);
        EXPECT_TRUE(r->Owner().ActiveInHierarchy());
    }
    // Switching off Model alone must take the body out of the scene, so the body has to hang below
    // it.
    look.Model->SetActive(false);
    EXPECT_FALSE(look.Body->Owner().ActiveInHierarchy());
}

}  // namespace

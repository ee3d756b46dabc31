/*
 * Checks the generated sound effects as data, without playing them. The first test registers the
 * effects, loads each listed name and examines length, peak and samples. The second builds the
 * character twice and compares the clips its audio sources hold. Both rely on clips being shared
 * pointers, so equality means the same clip object and not merely equal sound.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "content/DiggerPrefab.h"
#include "content/Sounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "support/EngineFixture.h"

namespace {

TEST(SoundsTest, EveryEffectIsRegisteredAudibleShortAndUnclipped) {
    game::RegisterSoundEffects();
    std::set<std::string> names;
    for (std::string_view name : game::sounds::All) {
        // The set drops repeats, so comparing its size with the list at the end reveals a name
        // listed twice.
        names.insert(std::string(name));
        auto clip = engine::Resources::Load<engine::AudioClip>(std::string(name));
        // Must be an ASSERT: the lines below dereference the clip, and a null one would crash the
        // whole run.
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip, game::SoundEffect(name)) << name << ": one shared clip";
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.02f) << name;
        EXPECT_LE(clip->Length(), 1.0f) << name;
        EXPECT_GT(clip->Peak(), 0.2f) << name;
        for (float s : clip->Samples())
            ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f) << name << ": " << s;
        // Ends quietly, so that it does not click when it stops.
        EXPECT_LT(std::fabs(clip->Samples().back()), 0.05f) << name;
    }
    EXPECT_EQ(names.size(), game::sounds::All.size());
    EXPECT_EQ(game::SoundEffect("no_such_sound"), nullptr);
}

class PrefabSoundsTest : public testsupport::EngineTest {};

// The character is built again for every run: its sounds are made once and shared by every build, each
// source keeping its own sound.
TEST_F(PrefabSoundsTest, ACharacterBuiltAgainSharesTheSoundsOfTheOneBefore) {
    // Maps the name of each source's object to its clip. Two sources on objects of the same name
    // would fall into one entry, the later one winning, so the entries count distinct object
    // names.
    auto clips = [](const engine::Object* root) {
        std::map<std::string, std::shared_ptr<const engine::AudioClip>> out;
        for (const engine::AudioSource* source : root->GetComponentsInChildren<engine::AudioSource>(true))
            out[source->Owner().Name()] = source->Clip();
        return out;
    };
    const auto first = clips(engine::Instantiate(game::DiggerPrefab()));
    const auto second = clips(engine::Instantiate(game::DiggerPrefab()));
    ASSERT_GE(first.size(), 8u);
    // Compares names and clip pointers pairwise; a second build that made its own clips would fail
    // even if they sounded the same.
    EXPECT_EQ(first, second);
    // Collects the raw pointers: if two sources shared a clip, this set would end up smaller than
    // the map.
    std::set<const engine::AudioClip*> distinct;
    for (const auto& [name, clip] : first) {
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->Length(), 0.05f) << name;
        distinct.insert(clip.get());
    }
    EXPECT_EQ(distinct.size(), first.size()) << "each source has a sound of its own";
}

}  // namespace

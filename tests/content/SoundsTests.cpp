#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/Sounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Resources.h"

namespace {

TEST(SoundsTest, EveryEffectIsRegisteredAudibleShortAndUnclipped) {
    game::RegisterSoundEffects();
    std::set<std::string> names;
    for (std::string_view name : game::sounds::All) {
        names.insert(std::string(name));
        auto clip = engine::Resources::Load<engine::AudioClip>(std::string(name));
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

}  // namespace

// The tutorial's choice of hint from the character's surroundings, on small hand-drawn sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/DiggerFixture.h"
#include "progression/Tutorial.h"

using game::Tutorial;

namespace {

// Turns a drawing into a live scene, so the hint is chosen for a spawned character on a built map.
class TutorialHintTest : public playertest::DiggerWorldTest {
protected:
    // Builds the rows ('D' marks the character's cell) and puts the character there.
    game::Digger* Scene(const std::vector<std::string>& rows) {
        game::TileMap* s = Build(rows);
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            const auto x = rows[y].find('D');
            if (x != std::string::npos) {
                // The column in the string is x and the row index is y, so the D in "#.D.#" on the
                // second row gives cell (2, 1).
                game::Digger* d = Spawn({s->Index, static_cast<int>(x), y});
                // Gives the character time to settle, since the test requires IsGrounded before it
                // asks for a hint.
                Frames(2);
                return d;
            }
        }
        // A drawing without a D yields null, which stops the test at its ASSERT_TRUE.
        return nullptr;
    }
};

TEST_F(TutorialHintTest, ChoosesTheFirstHintThatFitsTheSurroundings) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::string hint;  // empty: none
    };
    // In the fourth case D stands at column 2 with X beside it at column 3, while column 1 is open
    // in its own row and the one below, so left is expected.
    const std::vector<Case> cases{
        {"a coin above beats the block below", {"#.$.#", "#.D.#", "#.o.#", "#XXX#"}, Tutorial::SwipeUp},
        {"a block below", {"#...#", "#.D.#", "#XoX#", "#XXX#"}, Tutorial::SwipeDown},
        {"a hole two cells to the right", {"#D..#", "#XX.#", "#XXX#"}, Tutorial::SwipeRight},
        {"blocked on the right, a hole on the left", {"#.DX.#", "#.XXX#", "#XXXX#"}, Tutorial::SwipeLeft},
        {"blocked both ways", {"#XDX.#", "#.XXX#", "#XXXX#"}, ""},
        {"the side walls end the row", {"#.D.#", "#XXX#", "#XXX#"}, ""},
        {"the world's edge ends the row", {"D..", "XXX", "XXX"}, ""},
        {"a breakable block on the way is dug through", {"#Do.#", "#XX.#", "#XXX#"}, Tutorial::SwipeRight},
        {"breakable ground ahead is a way down", {"#D.X#", "#Xo.#", "#XXX#"}, Tutorial::SwipeRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::Digger* d = Scene(c.rows);
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->Walker->IsGrounded);
        const auto hint = Tutorial::ChooseHint(d);
        // A missing hint becomes an empty string, so one comparison also covers the rows that
        // expect none.
        EXPECT_EQ(hint ? std::string(hint->Name) : std::string(), c.hint);
        if (hint) {
            EXPECT_EQ(hint->Wait, c.hint == Tutorial::SwipeUp ? 0.0f : 1.0f);
        }
        engine::Destroy(&d->Owner());
        Frames(1);
    }
}

}  // namespace

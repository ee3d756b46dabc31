/*
 * Checks the bonus wheel from filling its slots to handing out the reward, on the service screens
 * without a running game. BuildWheel has to come first, as it sets the wheel pointer; ShowAnimated
 * then fills currentItems from the templates, and the spin button or a back request starts the
 * turn. The rewards, the run start and the interstitial all write to one shared list, so a single
 * comparison proves both which of them happened and in what order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/screens/ScreenBuilders.h"
#include "engine/core/Preferences.h"
#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "player/ItemDef.h"
#include "services/ServicesHost.h"
#include "support/GuiFixture.h"
#include "ui/GuiHost.h"
#include "ui/WheelView.h"
#include "ui/WheelViewItem.h"

namespace {

using game::WheelView;
using game::WheelViewItem;

class RecordedItem : public game::ItemDef {
public:
    // Points at the fixture's list and is not owned. GetItem sets it before handing the item out,
    // because Activate uses it unchecked.
    std::vector<std::string>* log = nullptr;
    void Activate(game::Digger*) override { log->push_back("item " + Owner().Name()); }
};

// The wheel as the game builds it, with the game's side recorded: items, the chicken, the run start
// and the interstitial after the spin.
class WheelViewTest : public testsupport::GuiTest {
protected:
    // The preferences are opened in a temporary folder before the save is reset, so the next save
    // instance works on an empty file and not on values from an earlier test.
    WheelViewTest() {
        engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
        game::SaveGame::ResetInstance();
        game::GuiHost* host = Make("Host")->AddComponent<game::GuiHost>();
        host->StartRun = [this] { calls.push_back("run"); };
        host->ActivateChicken = [this] { calls.push_back("chicken"); };
        // The new object carries the requested name, so the entry Activate writes shows which item
        // the wheel asked for.
        host->GetItem = [this](const std::string& name) -> game::ItemDef* {
            auto* item = Make(name)->AddComponent<RecordedItem>();
            item->log = &calls;
            return item;
        };
        game::ServicesHost::Instance().Ads.ShowOrPassAdsIfCan = [this] { calls.push_back("interstitial"); };
    }
    ~WheelViewTest() override {
        game::ServicesHost::Reset();
        game::SaveGame::ResetInstance();
    }
    // Slots named in without are taken out during the build, before the wheel is shown and looks
    // for its templates.
    void BuildWheel(const std::vector<std::string>& without = {}) {
        Build([&] {
            game::screens::BuildServiceScreens(root, *views);
            wheel = views->WheelView.Get();
            for (engine::Object* slot : wheel->ItemsParent->Children()) {
                for (const auto& name : without) {
                    if (slot->GetComponent<WheelViewItem>()->NextRunItem == name)
                        engine::DestroyImmediate(slot);
                }
            }
        });
    }
    float WheelAngle() const {
        // The top of the wheel, turned with it: clockwise degrees from the top.
        const engine::Vector3 up = wheel->Wheel->LocalRotation() * engine::Vector3{0, 1, 0};
        // Angle has no sign and stops at 180, so the side of x tells the halves apart. A quarter
        // turn clockwise gives up = (1, 0) and 90; the other way gives (-1, 0), again 90, which
        // becomes 360 - 90 = 270.
        float a = engine::Vector3::Angle({up.x, up.y, 0}, {0, 1, 0});
        return up.x < 0 ? 360 - a : a;
    }

    testsupport::TempDir prefsDir;
    WheelView* wheel = nullptr;
    std::vector<std::string> calls;
};

TEST_F(WheelViewTest, TheEndAngleIsTheMarkersAngleFromTheTopPlusFourTurns) {
    struct Case {
        engine::Vector3 marker;
        float angle;
    };
    // Four turns are 1440. A marker on the left needs 90 more to reach the top clockwise, so 1530;
    // one on the right needs 270, so 1710. The marker at -2 shows that its distance from the
    // centre does not matter.
    const Case cases[] = {{{-1, 0, 0}, 1530}, {{0, 1, 0}, 1440}, {{0, -2, 0}, 1620}, {{1, 0, 0}, 1710}};
    BuildWheel();
    for (const Case& c : cases) {
        engine::Object* slot = Make("Slot");
        auto* item = slot->AddComponent<WheelViewItem>();
        item->Up = Make("Up", slot);
        item->Up->SetLocalPosition(c.marker);
        EXPECT_NEAR(wheel->EndAngle(*item), c.angle, 1e-3f);
    }
}

TEST_F(WheelViewTest, ASpinTurnsEightSecondsToTheChosenSlotAndGivesItsReward) {
    BuildWheel();
    wheel->ShowAnimated();
    Frames(20);
    ASSERT_EQ(wheel->currentItems.size(), 8u);
    EXPECT_EQ(std::count_if(wheel->currentItems.begin(), wheel->currentItems.end(),
                            [](const auto& i) { return i->Egg; }),
              4)
        << "the chicken has half of the slots";
    // The back request presses the spin button.
    Back();
    EXPECT_TRUE(wheel->Visible());
    EXPECT_FALSE(wheel->SpinButton->Owner().ActiveSelf());
    ASSERT_NE(wheel->ChosenItem(), nullptr);
    // Half of the eight seconds at 60 frames each, so the next back request falls in the middle of
    // the turn.
    Frames(4 * 60);
    Back();
    EXPECT_TRUE(wheel->Visible()) << "the back request is ignored while the wheel turns";
    EXPECT_TRUE(calls.empty()) << "no reward before the wheel stops";
    Frames(4 * 60 + 5);

    WheelViewItem* chosen = wheel->ChosenItem();
    // The slot is chosen during the spin, so the expected reward is read from it afterwards.
    const std::string reward = chosen->Egg ? "chicken" : "item " + chosen->NextRunItem;
    EXPECT_EQ(calls, (std::vector<std::string>{reward, "run", "interstitial"}));
    // Four whole turns and the slot's own angle: it ends where it was, turned to the top.
    const float slotAngle =
        45.0f * static_cast<float>(std::find(wheel->currentItems.begin(), wheel->currentItems.end(),
                                             engine::Ref<WheelViewItem>(chosen)) -
                                   wheel->currentItems.begin());
    // Eight slots lie 45 degrees apart. The slot at index 2 starts at 90, so the wheel ends at
    // 270; index 0 gives 360, which fmod brings back to 0.
    EXPECT_NEAR(WheelAngle(), std::fmod(360 - slotAngle, 360.0f), 0.5f);
    // The chosen slot's marker stopped under the pointer at the top.
    const engine::Vector3 marker = chosen->Owner().TransformDirection(chosen->Up->LocalPosition());
    EXPECT_NEAR(marker.x, 0, 1e-3f);
    // x is near 0 at the bottom too, so the sign of y is needed.
    EXPECT_GT(marker.y, 0);
    EXPECT_TRUE(wheel->Buttons->ActiveSelf());

    Back();
    Frames(30);
    EXPECT_FALSE(wheel->Visible()) << "after the reward the back request closes the wheel";
    // The last entry was the interstitial, so this run comes from closing the wheel.
    EXPECT_EQ(calls.back(), "run");
}

TEST_F(WheelViewTest, AMissingTemplateLeavesItsSlotOutAndAnEmptyWheelOnlyCloses) {
    BuildWheel({"HardBoots"});
    wheel->ShowAnimated();
    Frames(2);
    EXPECT_EQ(wheel->currentItems.size(), 7u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find template for HardBoots"));
    // Several full spins, each after showing the wheel again, as one draw alone could miss the
    // absent slot by luck.
    for (int spin = 0; spin < 3; ++spin) {
        wheel->SpinButton->Click();
        Frames(8 * 60 + 5);
        ASSERT_NE(wheel->ChosenItem(), nullptr);
        EXPECT_NE(wheel->ChosenItem()->NextRunItem, "HardBoots");
        wheel->ShowAnimated();
        Frames(2);
    }

    // With every template renamed, no slot finds its match and the wheel comes up empty.
    for (const auto& t : wheel->templateItems)
        t->NextRunItem = "Nothing";
    wheel->ShowAnimated();
    Frames(2);
    EXPECT_TRUE(wheel->currentItems.empty());
    EXPECT_FALSE(wheel->SpinButton->Owner().ActiveSelf()) << "no spin on an empty wheel";
    EXPECT_TRUE(wheel->Buttons->ActiveSelf());
    calls.clear();
    Back();
    Frames(30);
    EXPECT_FALSE(wheel->Visible());
    // Closing still starts the run, but without a reward or an interstitial.
    EXPECT_EQ(calls, (std::vector<std::string>{"run"}));
}

}  // namespace

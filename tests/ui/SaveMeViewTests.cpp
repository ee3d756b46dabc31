/*
 * Tests the offer to continue a run for hearts or an advertisement, and the dialog that sells
 * heart packs when hearts run short. The fixture builds just these screens, with a store and an
 * advert service that hold their callbacks until a test fires them. A test sets hearts and
 * continues, starts the offer, presses buttons over some frames, then checks which of the two
 * callbacks ran, how often, and what was stored. The price follows from the number of continues,
 * so the second argument of Hearts decides the shortfall. The last test uses the real purchaser
 * instead.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "content/screens/SaveMeScreens.h"
#include "engine/core/DateTime.h"
#include "engine/core/Preferences.h"
#include "engine/loop/Time.h"
#include "engine/render/Renderer.h"
#include "game/SaveGame.h"
#include "platform/StandInSettings.h"
#include "platform/Store.h"
#include "progression/SaveMePacks.h"
#include "services/Purchaser.h"
#include "services/ServicesHost.h"
#include "support/GuiFixture.h"
#include "ui/BuySaveMePackView.h"
#include "ui/SaveMeView.h"

using game::BuySaveMePackView;
using game::SaveMePack;
using game::SaveMeView;

namespace {

// A store that answers when the test says so.
class FakeStore : public game::Purchaser {
public:
    // Both callbacks are kept, so a test can answer late, or answer twice to check that only the
    // first answer counts.
    struct Purchase {
        std::string id;
        std::function<void()> success;
        std::function<void()> failure;
    };
    // Closing the store takes away the prices as well as the permission to buy. BuyProduct records
    // a call either way, so an unwanted purchase shows up in the list.
    bool open = true;
    std::vector<Purchase> purchases;

    std::string ProductPrice(const std::string& id) override { return open ? "$" + id : ""; }
    bool CanBuyProduct(const std::string&) override { return open; }
    void BuyProduct(const std::string& id, std::function<void()> s, std::function<void()> f) override {
        purchases.push_back({id, std::move(s), std::move(f)});
    }
};

game::SaveMePacks Catalogue(std::vector<int> sizes) {
    game::SaveMePacks packs;
    for (int size : sizes)
        packs.SerializeList.emplace_back(size, 1);
    return packs;
}

class SaveMeViewTest : public testsupport::GuiTest {
protected:
    SaveMeViewTest() {
        // The preferences must point to the temporary directory before the save game is reset, so
        // that the new instance works on the test's own file.
        engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
        game::SaveGame::ResetInstance();
        game::Purchaser::Install(store);
        game::SaveMePacks::Install(Catalogue({5, 15, 40}));
        Build([&] { game::BuildSaveMeScreens(root, *views); });
        offer = views->SaveMeView.Get();
        packs = views->BuySaveMePackView.Get();
        game::ServicesHost::Advertising& ads = game::ServicesHost::Instance().Ads;
        // Reads adReady at the time of the question, so a test can change it right up to the
        // moment the offer starts.
        ads.RewardedVideoReady = [this] { return adReady; };
        ads.ShowRewardedVideo = [this](std::function<void()> reward, std::function<void()> fail) {
            adReward = std::move(reward);
            adFail = std::move(fail);
        };
    }
    // Store, settings, services, purchaser, packs and save game are shared by the whole process,
    // so each is put back for the tests that follow.
    ~SaveMeViewTest() override {
        platform::Store::Forget();
        platform::StandInSettings::Reset();
        game::ServicesHost::Reset();
        game::Purchaser::Install(nullptr);
        game::SaveMePacks::Reload();
        game::SaveGame::ResetInstance();
    }

    game::SaveGame& Save() { return game::SaveGame::Instance(); }
    // Stored too, so that what a payment stores can be told apart.
    void Hearts(int hearts, int continues) {
        Save().SetSaveMeCoins(hearts);
        Save().SetSaveMeCount(continues);
        Save().Save();
    }
    // The two counters record how often each answer came, which lets a test tell one answer from
    // two and from none.
    void Start() {
        offer->StartRoutine(offer->ShowRoutine([this] { ++saved; }, [this] { ++notSaved; }));
    }
    // What a press does: the button's click action, if it still has one.
    static void Press(game::GuiButton* button) {
        // Runs a copy, so the action survives if it clears the button's Click while running. A
        // button without an action is skipped, which is how late presses come to nothing.
        if (auto click = button->Click) click();
    }
    static bool On(const engine::Object& o) { return o.ActiveSelf(); }
    std::string Timer() { return offer->TimerText->Text(); }

    testsupport::TempDir prefsDir;
    std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
    SaveMeView* offer = nullptr;
    BuySaveMePackView* packs = nullptr;
    bool adReady = false;
    std::function<void()> adReward;
    std::function<void()> adFail;
    int saved = 0;
    int notSaved = 0;
};

TEST(SaveMeCostTest, ThePriceDoublesWithEachContinueExceptThatSixteenIsFifteen) {
    testsupport::TempDir dir;
    engine::Preferences::Instance().Open(dir.Path() / "preferences.json");
    game::SaveGame::ResetInstance();
    // The price is two to the power of the continues, so 3 gives 8 and 5 gives 32, while 4 gives
    // 15 in place of 16. At 31 the power no longer fits an int and the price stays at INT_MAX; a
    // negative count costs 1, like none.
    const std::vector<std::pair<int, int>> table{{0, 1},  {1, 2},  {2, 4},        {3, 8},        {4, 15},
                                                 {5, 32}, {6, 64}, {30, 1 << 30}, {31, INT_MAX}, {-3, 1}};
    for (const auto& [continues, cost] : table) {
        game::SaveGame::Instance().SetSaveMeCount(continues);
        EXPECT_EQ(SaveMeView::SaveMeCost(), cost) << continues << " continues";
    }
    game::SaveGame::ResetInstance();
}

TEST(SaveMeCountdownTest, OnlyTheLastThreeSecondsAreShownRoundedUp) {
    // The cut at three seconds comes before the rounding: 3.5 shows nothing, where rounding alone
    // would give 4. Below that a part of a second counts as a whole one, so 2.01 shows 3 and
    // exactly 2.0 shows 2.
    const std::vector<std::pair<double, std::string>> table{{6.0, ""},  {3.5, ""},  {3.0, "3"}, {2.01, "3"},
                                                            {2.0, "2"}, {1.2, "2"}, {0.4, "1"}};
    for (const auto& [remaining, text] : table)
        EXPECT_EQ(SaveMeView::CountdownText(remaining), text) << remaining;
}

TEST(SaveMePackChoiceTest, PacksCoveringTheShortfallElseTheLargestAlone) {
    auto sizes = [](const std::vector<SaveMePack>& list) {
        std::vector<int> out;
        for (const SaveMePack& p : list)
            out.push_back(p.Size);
        return out;
    };
    auto list = [](std::vector<int> s) { return Catalogue(std::move(s)).SerializeList; };
    // Neither 3 nor 4 covers a shortfall of 5, so only the larger is offered. In the next check a
    // pack of exactly 5 counts as covering it.
    EXPECT_EQ(sizes(BuySaveMePackView::PacksFor(5, list({3, 4}))), (std::vector<int>{4}));
    EXPECT_EQ(sizes(BuySaveMePackView::PacksFor(5, list({3, 5, 15, 40}))), (std::vector<int>{5, 15, 40}));
    EXPECT_TRUE(BuySaveMePackView::PacksFor(5, {}).empty());
}

TEST_F(SaveMeViewTest, ButtonsFollowTheWaysThePlayerCanPay) {
    struct Case {
        const char* name;
        int hearts;
        bool ad;
        bool storeOpen;
        bool pair;
        bool coinsShown;
    };
    // With no continues the price is 1. The left and right buttons appear only if an advert and
    // hearts are both possible; a single way uses the centre button. The heart count is hidden
    // only for the advert alone, as a pack for sale also makes hearts a way to pay.
    for (const Case& c :
         {Case{"both ways", 5, true, false, true, true}, Case{"advert only", 0, true, false, false, false},
          Case{"hearts only", 5, false, false, false, true},
          Case{"a pack can be bought", 0, false, true, false, true}}) {
        Hearts(c.hearts, 0);
        adReady = c.ad;
        store->open = c.storeOpen;
        Start();
        Frames(1);
        EXPECT_TRUE(offer->Visible()) << c.name;
        EXPECT_EQ(On(offer->SaveMeLeft->Owner()), c.pair) << c.name;
        EXPECT_EQ(On(offer->SaveMeRight->Owner()), c.pair) << c.name;
        EXPECT_EQ(On(offer->SaveMeCenter->Owner()), !c.pair) << c.name;
        EXPECT_EQ(On(*offer->SaveMeCoinsContainer), c.coinsShown) << c.name;
        EXPECT_EQ(offer->SaveMeCoinsText->Text(), std::to_string(c.hearts)) << c.name;
        // Payment with hearts sits on the right button of the pair, or on the centre one when it
        // is the only way.
        game::SaveMeButton* hearts = c.pair ? offer->SaveMeRight.Get() : offer->SaveMeCenter.Get();
        if (c.hearts > 0) {
            EXPECT_TRUE(On(*hearts->HeartsContainer)) << c.name;
            EXPECT_FALSE(On(*hearts->AdContainer)) << c.name;
            EXPECT_EQ(hearts->HeartsText->Text(), "1") << c.name;
        }
        Press(offer->DismissButton.Get());
        Frames(30);
        EXPECT_FALSE(offer->Visible()) << c.name;
    }
    // The counters run on through the loop, so four dismissed offers add up to four.
    EXPECT_EQ(notSaved, 4);
    EXPECT_EQ(saved, 0);
}

TEST_F(SaveMeViewTest, WithNoWayToPayTheOfferDeclinesAtOnceUnseen) {
    // No advertisement, too few hearts, and a store that could sell a pack, but no pack to sell.
    game::SaveMePacks::Install(Catalogue({}));
    // One continue makes the price 2, one more than the hearts held.
    Hearts(1, 1);
    Start();
    // No frame has run since Start, so the decline must happen within the routine's first step.
    EXPECT_EQ(notSaved, 1);
    EXPECT_FALSE(offer->Visible());
}

TEST_F(SaveMeViewTest, TheCountdownRunsOnTheRealClockAndDeclinesWhenItEnds) {
    Hearts(1, 0);
    // At a tenth of the speed a countdown on game time would need about sixty seconds, far beyond
    // the seven seconds of frames the loop allows.
    engine::Time::SetTimeScale(0.1f);
    Start();
    std::vector<std::string> shown;
    float halfway = -1;
    for (int frame = 0; frame < 60 * 7 && notSaved == 0; ++frame) {
        if (frame == 120) {
            // The wall clock jumps three days ahead: the offer does not care.
            const engine::DateTime later = engine::DateTime::UtcNow() + engine::TimeSpan::FromDays(3);
            engine::DateTime::SetClock([later] { return later; });
        }
        Frames(1);
        // Stores a text only when it changes, so the list ends up as the sequence the player sees,
        // without the frames each text lasted.
        if (shown.empty() || shown.back() != Timer()) shown.push_back(Timer());
        if (frame == 60 * 3 + 15) halfway = offer->Timer->GetMaterial().GetFloat("_CutVal");
        // Six seconds at sixty frames a second are 360 frames; an answer before that means the
        // countdown was cut short, for example by the clock jump at frame 120.
        EXPECT_TRUE(notSaved == 0 || frame >= 60 * 6) << "declined early, frame " << frame;
    }
    engine::DateTime::ResetClock();
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(notSaved, 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"", "3", "2", "1", "0"}));
    EXPECT_NEAR(halfway, 0.5f, 0.03f);
    EXPECT_EQ(offer->Timer->GetMaterial().GetFloat("_CutVal"), 0);
}

TEST_F(SaveMeViewTest, EveryWayOutAnswersOnce) {
    struct Case {
        const char* name;
        std::function<void()> act;
        int saved;
        int notSaved;
        int heartsLeft;
    };
    // Two continues make the price 4, exactly the hearts held, so a payment leaves 0 and a second
    // one could not go unnoticed. Where several presses or advert callbacks follow each other, the
    // first decides: a reward after a reported failure saves nothing, and a failure after the
    // reward takes nothing back.
    const std::vector<Case> cases{
        {"pay with exactly the price", [this] { Press(offer->SaveMeRight.Get()); }, 1, 0, 0},
        {"a press on both buttons in one frame",
         [this] {
             Press(offer->SaveMeRight.Get());
             Press(offer->DismissButton.Get());
             Press(offer->SaveMeLeft.Get());
         },
         1, 0, 0},
        {"dismiss, then a late press",
         [this] {
             Press(offer->DismissButton.Get());
             Press(offer->SaveMeRight.Get());
         },
         0, 1, 4},
        {"the back request", [this] { offer->OnMenuButton(); }, 0, 1, 4},
        {"an advert, rewarded after a failure was reported",
         [this] {
             Press(offer->SaveMeLeft.Get());
             // The advert is not requested within the press itself, so frames have to pass before
             // its callbacks are there to call.
             Frames(2);
             ASSERT_TRUE(adReward && adFail);
             adFail();
             adReward();
             adFail();
         },
         0, 1, 4},
        {"an advert rewarded, then closed",
         [this] {
             Press(offer->SaveMeLeft.Get());
             Frames(2);
             adReward();
             adFail();
         },
         1, 0, 4},
    };
    for (const Case& c : cases) {
        saved = notSaved = 0;
        adReward = adFail = nullptr;
        Hearts(4, 2);
        adReady = true;
        Start();
        Frames(20);
        c.act();
        Frames(60);
        EXPECT_EQ(saved, c.saved) << c.name;
        EXPECT_EQ(notSaved, c.notSaved) << c.name;
        EXPECT_EQ(Save().SaveMeCoins(), c.heartsLeft) << c.name;
        EXPECT_FALSE(offer->Visible()) << c.name;
        // Makes the save game read its stored values again, so a payment that changed only the
        // hearts in memory would fail the next check.
        game::SaveGame::ResetInstance();
        EXPECT_EQ(Save().SaveMeCoins(), c.heartsLeft) << c.name << ": as stored";
    }
}

TEST_F(SaveMeViewTest, ShortOfHeartsThePackDialogSellsUntilTheyCoverThePrice) {
    game::SaveMePacks::Install(Catalogue({3, 4}));
    // A body of the test's own, so the check does not hang on a translation.
    auto* body = Make("Body", &packs->Owner())->AddComponent<game::LocalizedText>();
    // Names the base class so that its SetText runs and not one of LocalizedText. The dialog then
    // fills {missing} with the shortfall, here 5.
    body->engine::TextRenderer::SetText("{missing} short");
    packs->Body = body;
    Hearts(3, 3);  // the price is 8: five short
    Start();
    Frames(20);
    Press(offer->SaveMeCenter.Get());
    Frames(20);
    ASSERT_TRUE(packs->Visible());
    EXPECT_FALSE(offer->Visible());
    ASSERT_EQ(packs->Packs.size(), 1u);
    EXPECT_EQ(packs->Packs[0].Size, 4) << "no pack covers five: the largest alone";
    EXPECT_FALSE(On(packs->PackButtons[0]->Owner()));
    EXPECT_TRUE(On(packs->PackButtons[1]->Owner()));
    EXPECT_FALSE(On(packs->PackButtons[2]->Owner()));
    EXPECT_EQ(packs->PackButtons[1]->SaveMeCount->Text(), "4");
    EXPECT_EQ(packs->PackButtons[1]->Price->Text(), "$quenlow.savemepack4");
    EXPECT_EQ(body->Text(), "5 short");

    // The first press starts a purchase; the second press and the cancel must do nothing until the
    // store has answered.
    Press(packs->PackButtons[1].Get());
    Press(packs->PackButtons[1].Get());
    Press(packs->CancelButton.Get());
    ASSERT_EQ(store->purchases.size(), 1u) << "nothing else while a purchase is under way";
    EXPECT_EQ(packs->Action(), BuySaveMePackView::ActionType::WaitBuy);
    // Success adds the pack of 4 once, giving 7 hearts, and the failure reported after it must not
    // change that. The price of 8 is still one short, so the dialog stays open with a new text.
    store->purchases[0].success();
    store->purchases[0].failure();
    Frames(2);
    EXPECT_EQ(Save().SaveMeCoins(), 7);
    EXPECT_TRUE(packs->Visible()) << "still one short";
    EXPECT_EQ(body->Text(), "1 short");

    Press(packs->PackButtons[1].Get());
    ASSERT_EQ(store->purchases.size(), 2u);
    store->purchases[1].failure();
    Frames(2);
    EXPECT_TRUE(packs->Visible()) << "a failed purchase leaves the dialog waiting";
    // The button works again after the failure. This purchase brings 7 hearts to 11, which covers
    // the price, so the dialog closes and the offer pays by itself.
    Press(packs->PackButtons[1].Get());
    ASSERT_EQ(store->purchases.size(), 3u);
    store->purchases[2].success();
    Frames(30);
    EXPECT_FALSE(packs->Visible());
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(notSaved, 0);
    EXPECT_EQ(Save().SaveMeCoins(), 3) << "11 hearts less the price of 8";
}

TEST_F(SaveMeViewTest, LeavingThePackDialogShortDeclines) {
    // The price is 1, so each of the three installed packs covers it and all are offered.
    Hearts(0, 0);
    Start();
    Frames(20);
    Press(offer->SaveMeCenter.Get());
    Frames(20);
    ASSERT_TRUE(packs->Visible());
    EXPECT_EQ(packs->Packs.size(), 3u);
    packs->OnMenuButton();
    Frames(30);
    EXPECT_FALSE(packs->Visible());
    EXPECT_EQ(notSaved, 1);
    EXPECT_EQ(saved, 0);
}

TEST_F(SaveMeViewTest, AHeartPackBoughtInTheStoreCoversTheShortfallAndTheOfferPays) {
    platform::StandInSettings::Reset();
    platform::Store::Forget();
    // The waits of thirty frames below must outlast this latency, both for the initialization and
    // for the purchase.
    platform::StandInSettings::Current().StoreLatency = 0.2;
    auto purchaser = std::make_shared<game::Purchaser>();
    game::Purchaser::Install(purchaser);
    // Set before InitializePurchasing, so the purchaser can learn the products and the hearts each
    // one brings from the installed packs.
    game::ServicesHost::Instance().Game.HeartPacks = [] {
        std::vector<game::ServicesHost::GameParts::HeartPack> list;
        for (const SaveMePack& pack : game::SaveMePacks::List())
            list.push_back({pack.ProductId(), pack.Size});
        return list;
    };
    purchaser->InitializePurchasing();
    Frames(30);
    ASSERT_TRUE(purchaser->IsInitialized());

    Hearts(3, 3);  // the price is 8
    Start();
    Frames(20);
    Press(offer->SaveMeCenter.Get());
    Frames(20);
    ASSERT_TRUE(packs->Visible());
    EXPECT_EQ(packs->PackButtons[0]->Price->Text(), "$0.99") << "the store's price";
    // Three continues cost 8 and 3 hearts are held, so the shortfall is 5 and the smallest pack
    // just covers it.
    Press(packs->PackButtons[0].Get());  // 5 hearts
    Frames(30);
    EXPECT_FALSE(packs->Visible());
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(notSaved, 0);
    game::SaveGame::ResetInstance();
    EXPECT_EQ(Save().SaveMeCoins(), 0) << "3 and 5 hearts paid the 8";
    // A purchase left waiting here would mean that the hearts were granted but the store was never
    // told so.
    EXPECT_TRUE(platform::Store::Waiting().empty());
}

}  // namespace

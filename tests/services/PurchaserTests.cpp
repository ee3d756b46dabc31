#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "game/SaveGame.h"
#include "platform/Application.h"
#include "platform/StandInSettings.h"
#include "platform/Store.h"
#include "player/Character.h"
#include "player/Characters.h"
#include "progression/SaveMePack.h"
#include "services/Purchaser.h"
#include "services/ServicesHost.h"
#include "support/EngineFixture.h"

namespace {

using game::Purchaser;
using platform::RuntimePlatform;
using platform::StandInSettings;
using platform::StoreAnswer;

const std::string Pack5 = "quenlow.savemepack5";
const std::string Pack15 = "quenlow.savemepack15";
const std::string Miner = "quenlow.character.miner";

// A purchaser against the stand-in store (quick answers), with the game's data (the characters and
// the price table), two heart packs, and the purchase overlay recorded.
class PurchaserTest : public testsupport::EngineTest {
protected:
    // The store answers after 0.2 simulated seconds, well within the half second that the tests
    // usually wait. The overlay callbacks and heart packs are in place before the Purchaser is
    // made.
    PurchaserTest() {
        engine::Preferences::Instance().Open(PrefsFile());
        game::SaveGame::ResetInstance();
        StandInSettings::Reset();
        platform::Store::Forget();
        settings().StoreLatency = 0.2;
        game::ServicesHost::GameParts& side = game::ServicesHost::Instance().Game;
        side.ShowStoreProcessing = [this] { overlay.push_back("wait"); };
        side.ShowStoreError = [this] { overlay.push_back("error"); };
        side.HideStoreProcessing = [this] { overlay.push_back("hide"); };
        side.HeartPacks = [] {
            return std::vector<game::ServicesHost::GameParts::HeartPack>{{Pack5, 5}, {Pack15, 15}};
        };
        purchaser = std::make_unique<Purchaser>();
    }
    ~PurchaserTest() override {
        platform::Store::Forget();
        StandInSettings::Reset();
        game::ServicesHost::Reset();
        game::SaveGame::ResetInstance();
    }
    std::filesystem::path PrefsFile() const { return prefsDir.Path() / "preferences.json"; }
    static StandInSettings& settings() { return StandInSettings::Current(); }
    // Fetches the instance anew on each call, so that after ResetInstance() a test works with the
    // newly loaded game and not with an old reference.
    game::SaveGame& Save() { return game::SaveGame::Instance(); }
    // Simulated time at 60 frames a second. The cast cuts off fractions, and the extra frame
    // carries the time past the wanted moment: 0.5 seconds become 31 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60) + 1); }
    // ASSERT_TRUE leaves only this helper when it fails. The calling test goes on, so later
    // failures there may merely follow from this one.
    void Start() {
        purchaser->InitializePurchasing();
        Seconds(0.5);
        ASSERT_TRUE(purchaser->IsInitialized());
    }
    // The game ends without another save and starts again: memory is what the file holds.
    void Relaunch(std::unique_ptr<Purchaser> next = std::make_unique<Purchaser>()) {
        // Store::Reset() keeps the payments that the store still holds, which a relaunch depends
        // on, whereas the fixture begins with Store::Forget() for an empty store. The preferences
        // are reopened before the saved game is reset, so the new instance is built from the file.
        platform::Store::Reset();
        engine::Preferences::Instance().Open(PrefsFile());
        game::SaveGame::ResetInstance();
        purchaser = std::move(next);
        overlay.clear();
        Start();
    }
    // Buys with callbacks that count; the success grants what the heart-pack dialog grants.
    void Buy(const std::string& id, int hearts = 0) {
        purchaser->BuyProduct(
            id,
            [this, hearts] {
                // For a heart pack the grant is the caller's work, so it is done and saved here.
                // With the default of 0 hearts this callback only counts, which suits characters,
                // since Purchaser records those itself.
                ++succeeded;
                Save().SetSaveMeCoins(Save().SaveMeCoins() + hearts);
                Save().Save();
            },
            [this] { ++failed; });
    }
    // Counts matching entries instead of stopping at the first, so that tests can also show that
    // something was logged once and not twice.
    int Logged(const std::string& text) const {
        int n = 0;
        for (const auto& e : log.Entries())
            n += e.message.find(text) != std::string::npos;
        return n;
    }
    // Builds a product as the store would hand it over, for tests that call the store callbacks
    // themselves.
    static platform::Product Product(const std::string& id, platform::ProductType type,
                                     const std::string& transaction) {
        platform::Product p;
        p.definition = {id, id, type};
        p.transactionID = transaction;
        return p;
    }

    testsupport::TempDir prefsDir;
    std::unique_ptr<Purchaser> purchaser;
    std::vector<std::string> overlay;
    int succeeded = 0;
    int failed = 0;
};

using Overlay = std::vector<std::string>;

// Two names that differ only in case share one product id. For a pack the first constructor
// argument, 5, goes into both the id and the reference name, while the second appears in neither.
TEST(ProductIdTest, CharactersByLowerCaseNamePacksBySize) {
    game::Character robo;
    robo.Name = "Robo";
    game::Character shouting;
    shouting.Name = "ROBO";
    EXPECT_EQ(robo.ProductId(), "quenlow.character.robo");
    EXPECT_EQ(shouting.ProductId(), robo.ProductId());
    const game::SaveMePack five(5, 1);
    EXPECT_EQ(five.ProductId(), "quenlow.savemepack5");
    EXPECT_EQ(five.ReferenceName(), "SaveMePack5");
}

// A refused purchase calls its failure callback even here, so a caller is never left waiting. The
// overlay stays untouched, unlike on a platform with a store that has not answered yet, where
// "wait" and "error" are shown.
TEST_F(PurchaserTest, OnTheDesktopPlayerNothingIsSoldAndNothingShows) {
    platform::Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Purchaser::UseIAPs());
    purchaser->InitializePurchasing();
    Seconds(1);
    EXPECT_FALSE(purchaser->IsInitialized());
    EXPECT_FALSE(purchaser->CanBuyProduct(Pack5));
    EXPECT_EQ(purchaser->ProductPrice(Pack5), "");
    Buy(Pack5);
    EXPECT_EQ(failed, 1) << "at once";
    purchaser->RestorePurchases();
    EXPECT_EQ(overlay, Overlay{});
    EXPECT_EQ(Logged("The store starts"), 0);
}

TEST_F(PurchaserTest, BeforeTheStoreAnswersNothingCanBeBought) {
    Buy(Pack5);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(overlay, (Overlay{"wait", "error"}));
    EXPECT_EQ(Logged("BuyProduct FAIL. Not initialized."), 1);
    EXPECT_FALSE(purchaser->CanBuyProduct(Pack5));
    EXPECT_EQ(Logged("CanBuyProduct FAIL. Not initialized."), 1);
    purchaser->RestorePurchases();
    EXPECT_EQ(Logged("RestorePurchases FAIL. Not initialized."), 1);
}

TEST_F(PurchaserTest, TheStartOffersEveryCharacterAndPackWithThePriceTablesPrices) {
    Start();
    // A second start after a successful one must do nothing, which the single log entry below
    // confirms.
    purchaser->InitializePurchasing();
    Seconds(0.5);
    EXPECT_EQ(Logged("The store starts"), 1) << "started once";
    EXPECT_EQ(Logged("OnInitialized: PASS"), 1);
    EXPECT_EQ(purchaser->ProductPrice(Pack5), "$0.99");
    EXPECT_EQ(purchaser->ProductPrice(Pack15), "$2.99");
    EXPECT_EQ(purchaser->ProductPrice(Miner), "$1.99");
    EXPECT_TRUE(purchaser->CanBuyProduct("quenlow.character.robot"));
    // The default character is every player's and has no price.
    EXPECT_FALSE(purchaser->CanBuyProduct("quenlow.character.digger"));
    EXPECT_FALSE(purchaser->CanBuyProduct("quenlow.savemepack40")) << "not among the host's packs";
    // In the editor a price comes back for whatever id is asked for, even one that no catalogue
    // has.
    platform::Application::SetPlatform(RuntimePlatform::Editor);
    EXPECT_EQ(purchaser->ProductPrice("anything"), "$0.99");
}

TEST_F(PurchaserTest, AStoreThatDoesNotStartLeavesEverythingUnbought) {
    settings().Purchase = StoreAnswer::Unavailable;
    purchaser->InitializePurchasing();
    Seconds(0.5);
    EXPECT_FALSE(purchaser->IsInitialized());
    EXPECT_EQ(Logged("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"), 1);
    // A later start may try again.
    settings().Purchase = StoreAnswer::Confirm;
    // A failed start must not count as started, or this call would be ignored like a repeated one
    // and the assertion in Start() would fail.
    Start();
}

TEST_F(PurchaserTest, EveryFailureAnswersOnceAndOnlyACancelSkipsTheError) {
    struct Case {
        const char* name;
        StoreAnswer answer;
        std::string id;
        Overlay overlay;
        const char* logged;
    };
    // The log is not cleared between rows, so each expected text has to belong to a single row for
    // the count of 1 to hold. A pending payment counts as failed for the caller but hides the
    // overlay without an error, because the store may still deliver it. That row uses the other
    // pack, so it can be told apart in Waiting().
    const std::vector<Case> cases{
        {"cancelled", StoreAnswer::Cancel, Pack5, {"wait", "hide"}, "PurchaseFailureReason: UserCancelled"},
        {"declined",
         StoreAnswer::Decline,
         Pack5,
         {"wait", "error"},
         "PurchaseFailureReason: PaymentDeclined"},
        {"an unknown error", StoreAnswer::Error, Pack5, {"wait", "error"}, "PurchaseFailureReason: Unknown"},
        {"the store went away",
         StoreAnswer::Unavailable,
         Pack5,
         {"wait", "error"},
         "PurchaseFailureReason: PurchasingUnavailable"},
        {"waiting for approval",
         StoreAnswer::Pending,
         Pack15,
         {"wait", "hide"},
         "waits for the payment's approval"},
        {"an unknown product",
         StoreAnswer::Confirm,
         "quenlow.character.nobody",
         {"wait", "error"},
         "either is not found or is not available for purchase"},
    };
    Start();
    for (const Case& c : cases) {
        overlay.clear();
        succeeded = failed = 0;
        settings().Purchase = c.answer;
        // The callback would grant 5 hearts on success, so the zero balance after the loop also
        // shows that none of these answers reached it.
        Buy(c.id, 5);
        Seconds(0.5);
        EXPECT_EQ(failed, 1) << c.name;
        EXPECT_EQ(succeeded, 0) << c.name;
        EXPECT_EQ(overlay, c.overlay) << c.name;
        EXPECT_EQ(Logged(c.logged), 1) << c.name;
        // A second answer of the store for the same purchase reaches nobody.
        purchaser->OnPurchaseFailed(Product(c.id, platform::ProductType::Consumable, ""),
                                    platform::PurchaseFailureReason::SignatureInvalid);
        // The callbacks are dropped with the first answer, so the count stays at 1. The reason
        // passed above belongs to none of the rows and cannot be mistaken for their log texts.
        EXPECT_EQ(failed, 1) << c.name;
    }
    EXPECT_EQ(Save().SaveMeCoins(), 0);
    EXPECT_EQ(platform::Store::Waiting(), std::vector<std::string>{Pack15})
        << "the approval is still to come";
}

TEST_F(PurchaserTest, ABoughtCharacterIsOwnedUnderItsSceneAndCannotBeBoughtTwice) {
    Start();
    Buy(Miner);
    Seconds(0.5);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(overlay, (Overlay{"wait", "hide"}));
    EXPECT_EQ(Logged("ProcessPurchase: PASS. Product: '" + Miner + "'"), 1);
    game::SaveGame::ResetInstance();
    EXPECT_TRUE(Save().CharacterOwned(game::Characters::ByName("miner")->Scene)) << "saved";
    // The default character, which is owned from the start, and the miner make two.
    EXPECT_EQ(game::Characters::OwnedCount(), 2) << "the catalogue counts it";
    EXPECT_EQ(platform::Store::Owned(), std::vector<std::string>{Miner});
    // A second store callback for the same purchase calls nothing.
    purchaser->ProcessPurchase({Product(Miner, platform::ProductType::NonConsumable, "again")});
    EXPECT_EQ(succeeded, 1);

    // The store itself refuses a character that it already lists as owned, and that refusal takes
    // the ordinary failure path.
    Buy(Miner);
    Seconds(0.5);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Logged("PurchaseFailureReason: DuplicateTransaction"), 1);
}

TEST_F(PurchaserTest, APackIsGrantedByItsCallerAndNotAgainByTheStoreFront) {
    Start();
    Save().SetSaveMeCoins(2);
    Buy(Pack5, 5);
    Seconds(0.5);
    EXPECT_EQ(succeeded, 1);
    // A grant by Purchaser on top of the caller's would give 2 + 5 + 5 = 12.
    EXPECT_EQ(Save().SaveMeCoins(), 7) << "only the caller's five";
    game::SaveGame::ResetInstance();
    EXPECT_EQ(Save().SaveMeCoins(), 7) << "saved";
    EXPECT_TRUE(platform::Store::Waiting().empty()) << "the store let it go";
}

TEST_F(PurchaserTest, OnePurchaseAtATimeAndEachAnswerOnlyForItsOwnProduct) {
    Start();
    // No time passes after this call, so the purchase is still open while the other calls below
    // are made.
    Buy(Pack5, 5);
    int refused = 0;
    purchaser->BuyProduct(
        Pack15, [] { FAIL() << "a purchase while another is under way"; }, [&] { ++refused; });
    EXPECT_EQ(refused, 1) << "at once";
    // The store delivers a pack of another purchase (paid before the game ended, say): nobody waits
    // for it, so its catalogue size is granted and saved, and the purchase under way still waits.
    purchaser->ProcessPurchase({Product(Pack15, platform::ProductType::Consumable, "earlier")});
    purchaser->OnPurchaseFailed(Product(Pack15, platform::ProductType::Consumable, ""),
                                platform::PurchaseFailureReason::Unknown);
    // Neither callback may have run: both deliveries were for Pack15, while the open purchase is
    // for Pack5. The 15 hearts come from the pack's size in the host's list, and the caller's 5
    // then bring the balance to 20.
    EXPECT_EQ(succeeded + failed, 0);
    game::SaveGame::ResetInstance();
    EXPECT_EQ(Save().SaveMeCoins(), 15);
    Seconds(0.5);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Save().SaveMeCoins(), 20);
}

// Ends its process in the middle of taking a purchase in: before anything (the store has taken the
// money), or after the grant was saved but before the store heard that it was.
class KilledPurchaser : public Purchaser {
public:
    bool afterGrant = false;
    platform::PurchaseProcessingResult ProcessPurchase(const platform::PurchaseEventArgs& args) override {
        if (afterGrant) Purchaser::ProcessPurchase(args);
        // Pending tells the store to keep the purchase and deliver it again. The base result is
        // thrown away on purpose: with afterGrant set the hearts are saved, yet the store does not
        // learn of it.
        return platform::PurchaseProcessingResult::Pending;
    }
};

TEST_F(PurchaserTest, AGameKilledWhileBuyingAPackGetsItOnceAtTheNextStart) {
    for (bool afterGrant : {false, true}) {
        platform::Store::Forget();
        engine::Preferences::Instance().DeleteAll();
        // Relaunch() reads the file again, so the deletion has to be written out, or the first
        // round's hearts would come back in the second.
        engine::Preferences::Instance().Save();
        auto killed = std::make_unique<KilledPurchaser>();
        killed->afterGrant = afterGrant;
        Relaunch(std::move(killed));
        Save().SetSaveMeCoins(1);
        Save().Save();
        // Without the grant the callback never runs and the balance stays at 1. With it, the
        // callback saves 1 + 5 = 6 before the game ends.
        Buy(Pack5, 5);
        Seconds(0.5);
        // What the killed game left on disk: the grant was saved or not, and the store still has it.
        platform::Store::Reset();
        engine::Preferences::Instance().Open(PrefsFile());
        game::SaveGame::ResetInstance();
        EXPECT_EQ(Save().SaveMeCoins(), afterGrant ? 6 : 1) << "after the grant: " << afterGrant;
        EXPECT_EQ(platform::Store::Waiting(), std::vector<std::string>{Pack5})
            << "after the grant: " << afterGrant;
        // The store delivers the pack again to a new Purchaser with no waiting caller. If it was
        // not granted before, its 5 hearts are added now; if it was, the delivery must be
        // recognised after the restart, or the balance would be 11. In both cases the store is
        // then told to let it go.
        Relaunch();
        EXPECT_EQ(Save().SaveMeCoins(), 6) << "granted once (after the grant: " << afterGrant << ")";
        EXPECT_TRUE(platform::Store::Waiting().empty());
        Relaunch();
        EXPECT_EQ(Save().SaveMeCoins(), 6) << "and never again (after the grant: " << afterGrant << ")";
    }
}

TEST_F(PurchaserTest, RestoringBringsBackBoughtCharactersOnlyOnTheApplePlatforms) {
    Start();
    Buy(Miner);
    Seconds(0.5);
    const std::string scene = game::Characters::ByName("miner")->Scene;
    // Takes the character out of the saved game while the store still lists it as bought, which is
    // the state that a restore has to repair.
    Save().SetCharacterOwned(scene, false);
    overlay.clear();
    purchaser->RestorePurchases();
    EXPECT_EQ(Logged("RestorePurchases FAIL. Not supported on this platform. Current = android"), 1);
    EXPECT_EQ(overlay, (Overlay{"wait", "error"}));

    platform::Application::SetPlatform(RuntimePlatform::IPhonePlayer);
    overlay.clear();
    purchaser->RestorePurchases();
    Seconds(0.5);
    EXPECT_TRUE(Save().CharacterOwned(scene));
    EXPECT_EQ(Logged("RestorePurchases continuing: True"), 1);
    EXPECT_EQ(overlay.front(), "wait");
    EXPECT_EQ(overlay.back(), "hide");
    // The callbacks of the first purchase were used up when it succeeded, so restoring the same
    // product does not call them again.
    EXPECT_EQ(succeeded, 1) << "the restore answers no purchase";
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "platform/StandInScreens.h"
#include "platform/StandInSettings.h"
#include "platform/Store.h"
#include "support/EngineFixture.h"

namespace {

using platform::ProductType;
using platform::StandInSettings;
using platform::Store;
using platform::StoreAnswer;

const std::string Pack = "quenlow.savemepack5";

// Writes down what the store tells it, and takes every purchase in.
class Listener : public platform::IStoreListener {
public:
    std::vector<std::string> heard;
    // Stays null until OnInitialized, so a test that expects a failed start must not go through
    // it.
    platform::IStoreController* controller = nullptr;
    // Complete takes the purchase in. Pending leaves it open: buying the same product again is
    // refused, and the next start delivers it once more.
    platform::PurchaseProcessingResult result = platform::PurchaseProcessingResult::Complete;

    void OnInitializeFailed(platform::InitializationFailureReason reason) override {
        heard.push_back("start failed: " + std::string(platform::ReasonName(reason)));
    }
    platform::PurchaseProcessingResult ProcessPurchase(const platform::PurchaseEventArgs& args) override {
        heard.push_back("bought " + args.purchasedProduct.definition.id);
        return result;
    }
    void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) override {
        heard.push_back(product.definition.id + " failed: " + std::string(platform::ReasonName(reason)));
    }
    void OnInitialized(platform::IStoreController& c, platform::IExtensionProvider&) override {
        controller = &c;
        heard.push_back("started");
    }
    void OnPurchaseDeferred(const platform::Product& product) override {
        heard.push_back(product.definition.id + " deferred");
    }
};

// Sheets that answer as the test says.
class Sheets : public platform::StandInScreens {
public:
    std::vector<platform::StoreSheet> shown;
    // Holds the callback of the latest sheet only; a new sheet replaces it.
    std::function<void(bool)> answer;
    void ShowConsentForm(bool, std::function<void(platform::ConsentAnswer)>) override {}
    void ShowAd(std::shared_ptr<platform::AdShowing>) override {}
    // Keeps the callback instead of calling it, so the purchase stays open for as long as the test
    // wants.
    bool ShowStoreSheet(const platform::StoreSheet& sheet, std::function<void(bool)> done) override {
        shown.push_back(sheet);
        answer = std::move(done);
        return true;
    }
};

class StoreTest : public testsupport::EngineTest {
protected:
    StoreTest() {
        engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
        StandInSettings::Reset();
        Store::Forget();
        // Set after the reset, and kept below the 0.3 s that Start waits.
        StandInSettings::Current().StoreLatency = 0.2;
    }
    // The members are still alive while this body runs, so the store and the screens let go of the
    // listener and the sheets before those are destroyed.
    ~StoreTest() override {
        Store::Forget();
        platform::StandInScreens::Unregister(&sheets);
        StandInSettings::Reset();
    }
    // One frame more than the time needs, so a wait is not cut short by rounding down: 0.3 s gives
    // 18 + 1 = 19 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60) + 1); }
    void Start(std::vector<platform::ProductDefinition> catalogue = {{Pack, Pack, ProductType::Consumable}}) {
        Store::Initialize(&listener, std::move(catalogue));
        Seconds(0.3);
    }

    testsupport::TempDir prefsDir;
    Listener listener;
    Sheets sheets;
};

TEST_F(StoreTest, AStartWithoutAStoreOrWithoutAPricedProductFails) {
    StandInSettings::Current().Purchase = StoreAnswer::Unavailable;
    Start();
    StandInSettings::Current().Purchase = StoreAnswer::Confirm;
    // The first failure does not block this second start, which gets as far as finding nothing to
    // sell.
    Start({{"quenlow.nothing", "quenlow.nothing", ProductType::Consumable}});
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"start failed: PurchasingUnavailable",
                                                        "start failed: NoProductsAvailable"}));
    EXPECT_FALSE(Store::Initialized());
}

TEST_F(StoreTest, TheSheetShowsTheProductAndItsAnswerEndsThePurchase) {
    StandInSettings::Current().Screens = true;
    platform::StandInScreens::Register(&sheets);
    Start();
    listener.controller->InitiatePurchase(Pack);
    ASSERT_EQ(sheets.shown.size(), 1u);
    EXPECT_EQ(sheets.shown[0].Title, "5 hearts");
    EXPECT_EQ(sheets.shown[0].Price, "$0.99");
    // The first sheet is still unanswered, so this purchase is refused and the open one goes on.
    listener.controller->InitiatePurchase(Pack);
    sheets.answer(false);
    // The wait is shorter than the store's latency of 0.2 s: a sheet's answer is reported without
    // sitting that out.
    Seconds(0.1);
    listener.controller->InitiatePurchase(Pack);
    sheets.answer(true);
    // A repeated answer must change nothing; the log below holds a single "bought".
    sheets.answer(true);
    Seconds(0.1);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started", Pack + " failed: ExistingPurchasePending",
                                                        Pack + " failed: UserCancelled", "bought " + Pack}));
    EXPECT_TRUE(Store::Waiting().empty());
}

TEST_F(StoreTest, WhatWasNotTakenInOrWaitedForApprovalComesAtTheNextStart) {
    Start();
    listener.result = platform::PurchaseProcessingResult::Pending;
    listener.controller->InitiatePurchase(Pack);
    Seconds(0.3);
    listener.controller->InitiatePurchase(Pack);
    Seconds(0.3);
    EXPECT_EQ(listener.heard.back(), Pack + " failed: ExistingPurchasePending") << "until it is taken in";

    // Not taken in, it comes again at the next start and is done once taken in; so does one that
    // waited for approval.
    listener.heard.clear();
    listener.result = platform::PurchaseProcessingResult::Complete;
    // Reset ends the running store but keeps the purchases still waiting, which is what lets the
    // next Start deliver them.
    Store::Reset();
    Start();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started", "bought " + Pack}));
    // This Pending is the store's answer, a purchase awaiting approval. The listener's own Pending
    // above meant a purchase delivered but not taken in.
    StandInSettings::Current().Purchase = StoreAnswer::Pending;
    listener.controller->InitiatePurchase(Pack);
    Seconds(0.3);
    EXPECT_EQ(listener.heard.back(), Pack + " deferred");
    listener.heard.clear();
    StandInSettings::Current().Purchase = StoreAnswer::Confirm;
    Store::Reset();
    Start();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started", "bought " + Pack}));
    EXPECT_TRUE(Store::Waiting().empty());
}

TEST_F(StoreTest, DamagedRecordsAreSetAsideWithAWarning) {
    // Written before Start, so the store meets the broken text when it starts.
    engine::Preferences::Instance().SetString(Store::PreferenceKey, "{not json");
    Start();
    EXPECT_TRUE(Store::Owned().empty());
    // Damaged records cost the player's list of purchases, not the start itself.
    EXPECT_EQ(listener.heard, std::vector<std::string>{"started"});
    int warned = 0;
    for (const auto& e : log.Entries())
        warned += e.message.find("The store's records are damaged") != std::string::npos;
    EXPECT_EQ(warned, 1);
}

}  // namespace

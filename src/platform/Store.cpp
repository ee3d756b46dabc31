/*
 * Plays an app store behind a listener interface: it prices a catalogue from a resource table,
 * sells products and tells the game how each purchase ends. Starting, buying and restoring return
 * at once, and their answers go through Later to the main thread. A purchase is saved in a ledger
 * in the preferences before the game hears of it and leaves through Finish once the game has taken
 * it in, so an unfinished one is offered again at the next start. One State holds it all;
 * Initialize comes first, and Reset leads back to before it.
 */
#include "platform/Store.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/scene/Resources.h"
#include "platform/MainThread.h"
#include "platform/StandInScreens.h"
#include "platform/StandInSettings.h"

namespace platform {

namespace {

// A purchase paid for that the game has not taken in yet; deferred: still waiting for approval.
struct Unfinished {
    std::string product;
    // The key by which Finish finds this entry.
    std::string transaction;
    // While true, Finish leaves the entry alone; FinishStart clears it, which is how approval
    // arrives.
    bool deferred = false;
};

// What the store's side holds for this player.
struct Ledger {
    // Ids of finished NonConsumable products; other types are not recorded and can be bought
    // again.
    std::vector<std::string> owned;
    std::vector<Unfinished> waiting;
};

// Holds no state of its own. Both ways to buy end in the id form, which looks the product up
// again, so an outdated price or availability in the caller's copy has no effect.
class Controller : public IStoreController {
public:
    const ProductCollection& products() const override;
    void InitiatePurchase(const Product& product) override { InitiatePurchase(product.definition.id); }
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Product& product) override;
};

class AppleExtensions : public IAppleExtensions {
public:
    void RestoreTransactions(std::function<void(bool)> done) override;
};

class Extensions : public IExtensionProvider {
public:
    IAppleExtensions& GetAppleExtensions() override { return apple; }

private:
    AppleExtensions apple;
};

struct State {
    // Borrowed: it must stay alive until Reset or a failed start drops it.
    IStoreListener* listener = nullptr;
    bool starting = false;
    bool initialized = false;
    // Raised by Reset: answers posted before it are dropped.
    int generation = 0;
    std::vector<ProductDefinition> catalogue;
    // WithID returns pointers into this list, so they end when Reset or a new start replaces it.
    ProductCollection products;
    // The product of the purchase under way.
    std::optional<std::string> inFlight;
    // Empty means not read yet, not that the player owns nothing; Kept fills it on first use.
    std::optional<Ledger> ledger;
    FakeStoreUIMode mode = FakeStoreUIMode::Default;
    int purchases = 0;
    // OnInitialized hands out references to this and to extensions, so both live in the static
    // state and Reset leaves them alone.
    Controller controller;
    Extensions extensions;
};

State& S() {
    static State state;
    return state;
}

const StandInSettings& Settings() {
    return StandInSettings::Current();
}

// Runs action after delay seconds on the main thread, unless the store was reset meanwhile.
void Later(double delay, std::function<void()> action) {
    // Captured now and compared when the action runs: one posted at generation 3 is dropped if a
    // Reset has made it 4. The listener test beside it lets actions call the listener without a
    // check of their own.
    const int generation = S().generation;
    MainThread::Post(
        [generation, action = std::move(action)] {
            if (S().generation == generation && S().listener) action();
        },
        delay);
}

Ledger& Kept() {
    State& s = S();
    if (s.ledger) return *s.ledger;
    // Comes before the parsing, so the early returns below leave an empty ledger that counts as
    // read, and the warning is not repeated at each call.
    s.ledger.emplace();
    const std::string text = engine::Preferences::Instance().GetString(Store::PreferenceKey);
    if (text.empty()) return *s.ledger;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Warning("The store's records are damaged; the store starts without them");
        return *s.ledger;
    }
    if (auto owned = json.find("owned"); owned != json.end() && owned->is_array()) {
        for (const auto& id : *owned) {
            if (id.is_string()) s.ledger->owned.push_back(id.get<std::string>());
        }
    }
    if (auto waiting = json.find("waiting"); waiting != json.end() && waiting->is_array()) {
        for (const auto& w : *waiting) {
            // The null default makes a missing key fail the string test, so an incomplete entry is
            // skipped and the others still load.
            if (!w.is_object() || !w.value("product", nlohmann::json()).is_string() ||
                !w.value("transaction", nlohmann::json()).is_string())
                continue;
            s.ledger->waiting.push_back({w["product"].get<std::string>(), w["transaction"].get<std::string>(),
                                         w.value("deferred", false)});
        }
    }
    return *s.ledger;
}

// Writes the whole ledger, so it must follow each change that has to outlast the run.
void Keep() {
    const Ledger& ledger = Kept();
    nlohmann::json waiting = nlohmann::json::array();
    for (const Unfinished& w : ledger.waiting)
        waiting.push_back({{"product", w.product}, {"transaction", w.transaction}, {"deferred", w.deferred}});
    const nlohmann::json json{{"owned", ledger.owned}, {"waiting", waiting}};
    engine::Preferences& prefs = engine::Preferences::Instance();
    prefs.SetString(Store::PreferenceKey, json.dump());
    prefs.Save();
}

bool Owns(const std::string& id) {
    const auto& owned = Kept().owned;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

bool HasWaiting(const std::string& id) {
    const auto& waiting = Kept().waiting;
    return std::any_of(waiting.begin(), waiting.end(), [&](const Unfinished& w) { return w.product == id; });
}

// The purchase is the game's: the store lets it go, and remembers a product bought once.
void Finish(const std::string& transaction) {
    Ledger& ledger = Kept();
    // A deferred entry does not match, so confirming it before approval does nothing. A
    // transaction already finished matches nothing either, which makes a second confirmation
    // harmless.
    auto it = std::find_if(ledger.waiting.begin(), ledger.waiting.end(),
                           [&](const Unfinished& w) { return w.transaction == transaction && !w.deferred; });
    if (it == ledger.waiting.end()) return;
    const Product* product = S().products.WithID(it->product);
    if (product && product->definition.type == ProductType::NonConsumable && !Owns(it->product))
        ledger.owned.push_back(it->product);
    // Must come after the last use of it->product, which the erase invalidates.
    ledger.waiting.erase(it);
    Keep();
}

// Hands a paid purchase to the game; it stays on the store's side until the game has taken it in.
void Deliver(Product product, const std::string& transaction) {
    product.transactionID = transaction;
    // With a result other than Complete the entry keeps waiting: the game ends it later through
    // ConfirmPendingPurchase or gets it again at the next start. Until then a new purchase of the
    // same product is refused.
    if (S().listener->ProcessPurchase(PurchaseEventArgs{product}) == PurchaseProcessingResult::Complete)
        Finish(transaction);
}

std::optional<nlohmann::json> Prices() {
    std::optional<nlohmann::json> table = engine::Resources::LoadJson(Store::PriceTableName);
    if (!table) return std::nullopt;
    auto products = table->find("Products");
    if (!table->is_object() || products == table->end() || !products->is_object()) {
        engine::Log::Error("The store's price table has no 'Products' object");
        return std::nullopt;
    }
    return *products;
}

void FinishStart() {
    State& s = S();
    s.starting = false;
    // Copied because both failure paths clear s.listener before they call it. As starting is false
    // by then too, the game may call Initialize again from within OnInitializeFailed.
    IStoreListener* listener = s.listener;
    if (Settings().Purchase == StoreAnswer::Unavailable) {
        s.listener = nullptr;
        listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
        return;
    }
    const nlohmann::json prices = Prices().value_or(nlohmann::json::object());
    std::vector<Product> list;
    bool any = false;
    for (const ProductDefinition& definition : s.catalogue) {
        Product product;
        product.definition = definition;
        if (auto entry = prices.find(definition.id); entry != prices.end() && entry->is_object()) {
            product.metadata.localizedPriceString = entry->value("Price", "");
            product.metadata.localizedTitle = entry->value("Title", definition.id);
            product.availableToPurchase = !product.metadata.localizedPriceString.empty();
        }
        any = any || product.availableToPurchase;
        list.push_back(std::move(product));
    }
    // One product for sale is enough to start, and the others stay listed. An empty catalogue
    // fails here as well.
    if (!any) {
        s.listener = nullptr;
        listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        return;
    }
    // The list and the flag are set before OnInitialized, so the game may read products or start a
    // purchase from within it.
    s.products = ProductCollection(std::move(list));
    s.initialized = true;
    listener->OnInitialized(s.controller, s.extensions);
    // What was paid for and not taken in (the game ended first, or it waited for approval) comes now.
    const std::vector<Unfinished> waiting = Kept().waiting;
    bool approved = false;
    // A purchase left pending in one run counts as approved at the next start. The flags must be
    // cleared before delivery, as Finish skips deferred entries.
    for (Unfinished& w : Kept().waiting) {
        approved = approved || w.deferred;
        w.deferred = false;
    }
    if (approved) Keep();
    for (const Unfinished& w : waiting) {
        // An entry whose product is not in the catalogue stays in the ledger undelivered. The
        // listener is tested in each round, since the game may reset the store while it takes in a
        // purchase.
        if (const Product* product = s.products.WithID(w.product); product && S().listener)
            Deliver(*product, w.transaction);
    }
}

// Posts the refusal, so InitiatePurchase has returned before the game hears of it.
void Failed(Product product, PurchaseFailureReason reason) {
    Later(0, [product = std::move(product), reason] { S().listener->OnPurchaseFailed(product, reason); });
}

// The end of the purchase under way, as the sheet or the settings have it.
void Answer(const std::string& id, StoreAnswer how) {
    State& s = S();
    // A second answer from the same sheet finds no purchase under way and is dropped.
    if (!s.inFlight || *s.inFlight != id) return;
    // Cleared before the listener is called, so the game may start its next purchase from the
    // callback.
    s.inFlight.reset();
    const Product* found = s.products.WithID(id);
    if (!found) return;
    Product product = *found;
    switch (how) {
        case StoreAnswer::Confirm:
        case StoreAnswer::Pending: {
            // A fresh id for each purchase, so confirming an old one again cannot finish a newer
            // purchase of the same product.
            const std::string transaction = "standin." + engine::Guid::NewGuid().ToString();
            // Saved before the game is told: if the program ends during ProcessPurchase, the
            // purchase still waits at the next start.
            Kept().waiting.push_back({id, transaction, how == StoreAnswer::Pending});
            Keep();
            if (how == StoreAnswer::Confirm) {
                Deliver(product, transaction);
            } else {
                s.listener->OnPurchaseDeferred(product);
            }
            return;
        }
        case StoreAnswer::Cancel:
            s.listener->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
            return;
        case StoreAnswer::Decline:
            s.listener->OnPurchaseFailed(product, PurchaseFailureReason::PaymentDeclined);
            return;
        case StoreAnswer::Error:
            s.listener->OnPurchaseFailed(product, PurchaseFailureReason::Unknown);
            return;
        // Reached when the setting changes between request and answer; InitiatePurchase refuses
        // the purchase otherwise.
        case StoreAnswer::Unavailable:
            s.listener->OnPurchaseFailed(product, PurchaseFailureReason::PurchasingUnavailable);
            return;
    }
}

const ProductCollection& Controller::products() const {
    return S().products;
}

void Controller::InitiatePurchase(const std::string& productId) {
    State& s = S();
    // Counts attempts, refused ones included.
    ++s.purchases;
    const Product* found = s.products.WithID(productId);
    Product product;
    if (found) {
        product = *found;
    } else {
        // The failure report needs a product even for an unknown id; this one is refused below.
        product.definition = {productId, productId, ProductType::Consumable};
    }
    // The first check that fails gives the reason, so before the start even an unknown id gets
    // PurchasingUnavailable.
    if (!s.initialized || !s.listener) return Failed(product, PurchaseFailureReason::PurchasingUnavailable);
    if (!found || !found->availableToPurchase)
        return Failed(product, PurchaseFailureReason::ProductUnavailable);
    // A purchase under way blocks all products, a waiting one only its own.
    if (s.inFlight || HasWaiting(productId))
        return Failed(product, PurchaseFailureReason::ExistingPurchasePending);
    if (Settings().Purchase == StoreAnswer::Unavailable)
        return Failed(product, PurchaseFailureReason::PurchasingUnavailable);
    if (product.definition.type == ProductType::NonConsumable && Owns(productId))
        return Failed(product, PurchaseFailureReason::DuplicateTransaction);

    // Set before the sheet opens, since Answer drops what does not match it.
    s.inFlight = productId;
    if (StandInScreens* screens = StandInScreens::Current()) {
        const StoreSheet sheet{productId, product.metadata.localizedTitle,
                               product.metadata.localizedPriceString};
        // The sheet's buttons answer in the middle of a frame; the store answers at the next one's start.
        const bool shown = screens->ShowStoreSheet(sheet, [productId](bool buy) {
            Later(0,
                  [productId, buy] { Answer(productId, buy ? Settings().Purchase : StoreAnswer::Cancel); });
        });
        // A sheet that was shown must call back, or inFlight stays set and further purchases are
        // refused.
        if (shown) return;
    }
    // The wait is fixed now but the outcome is read when it ends, so a setting changed in between
    // still decides the purchase.
    Later(Settings().StoreLatency, [productId] { Answer(productId, Settings().Purchase); });
}

void Controller::ConfirmPendingPurchase(const Product& product) {
    // Only the transaction id counts, so the game must pass the product it got from
    // ProcessPurchase.
    Finish(product.transactionID);
}

void AppleExtensions::RestoreTransactions(std::function<void(bool)> done) {
    Later(Settings().StoreLatency, [done = std::move(done)] {
        const bool reached = S().initialized && Settings().Purchase != StoreAnswer::Unavailable;
        if (reached) {
            // A copy, as ProcessPurchase runs game code that may reset the ledger.
            for (const std::string& id : std::vector<std::string>(Kept().owned)) {
                const Product* product = S().products.WithID(id);
                if (!product || !S().listener) continue;
                Product restored = *product;
                // No ledger entry has this id, so the listener's result is not needed and a later
                // confirmation changes nothing.
                restored.transactionID = "standin.restore." + id;
                S().listener->ProcessPurchase(PurchaseEventArgs{restored});
            }
        }
        // An unavailable store still answers, with false; but with no listener set, Later drops
        // the action and done does not run.
        if (done) done(reached);
    });
}

}  // namespace

const Product* ProductCollection::WithID(std::string_view id) const {
    // The first match wins should an id occur twice.
    for (const Product& p : products) {
        if (p.definition.id == id) return &p;
    }
    return nullptr;
}

std::string_view ReasonName(InitializationFailureReason reason) {
    // Without a default case the compiler can warn of an enumerator that has no name here; the
    // return below covers values outside the enum.
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

std::string_view ReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

void Store::Initialize(IStoreListener* listener, std::vector<ProductDefinition> catalogue) {
    State& s = S();
    // A repeated call is ignored without telling its listener; after a failed start both flags are
    // false and a new call goes through.
    if (!listener || s.starting || s.initialized) return;
    s.listener = listener;
    s.starting = true;
    s.catalogue = std::move(catalogue);
    engine::Log::Info("The store starts with " + std::to_string(s.catalogue.size()) + " products");
    Later(Settings().StoreLatency, [] { FinishStart(); });
}

bool Store::Initialized() {
    return S().initialized;
}

void Store::SetFakeStoreUIMode(FakeStoreUIMode mode) {
    S().mode = mode;
}

FakeStoreUIMode Store::GetFakeStoreUIMode() {
    return S().mode;
}

std::vector<std::string> Store::Owned() {
    return Kept().owned;
}

std::vector<std::string> Store::Waiting() {
    std::vector<std::string> ids;
    // Deferred purchases are listed too.
    for (const Unfinished& w : Kept().waiting)
        ids.push_back(w.product);
    return ids;
}

int Store::PurchaseCount() {
    return S().purchases;
}

void Store::Reset() {
    State& s = S();
    // Has to grow while the rest goes back to its start: a generation set to 0 again could match
    // actions posted earlier.
    const int generation = s.generation + 1;
    s.listener = nullptr;
    s.starting = false;
    s.initialized = false;
    s.generation = generation;
    s.catalogue.clear();
    s.products = ProductCollection();
    s.inFlight.reset();
    // Drops only the copy in memory; the next Kept reads the preferences again, so Reset and
    // Initialize together act like a restart of the program.
    s.ledger.reset();
    s.mode = FakeStoreUIMode::Default;
    s.purchases = 0;
}

void Store::Forget() {
    Reset();
    // Deleting the key without the Reset above would leave the old ledger in memory, and the next
    // Keep would write it back.
    engine::Preferences::Instance().DeleteKey(PreferenceKey);
}

}  // namespace platform

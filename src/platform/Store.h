#pragma once
// The store's purchasing service, shaped as the phone platforms' purchasing SDK is: the game starts
// it with its catalogue of products and a listener; the service answers through the listener, on the
// main thread, with a controller (its products with their availability and localized prices, and
// purchases started by product id) or a reason it could not start. A purchase is answered later:
// the listener processes it (and says whether it is done with it), or hears why it failed, or hears
// that the payment waits for someone's approval. The platform's extensions restore what was bought
// once (on the Apple platforms, which do not restore by themselves).
//
// The stand-in takes no money. Prices and titles come from the price table (data/StorePrices.json);
// a product without an entry there cannot be bought. How a purchase ends follows the settings
// ("store"): on the desktop a store sheet asks the player (StandInScreens), elsewhere the answer comes
// after "store-latency" seconds. What a player would find on the store's side is kept in the
// preferences ("StandIn.Store"): the products bought once, for restores and duplicates, and the
// purchases paid for that the game has not yet taken in, delivered again at the next start.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Numbered as the store numbers them.
enum class ProductType : int { Consumable = 0, NonConsumable = 1 };

struct ProductDefinition {
    std::string id;
    // The id in the store's own listing; the same text here.
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    std::string localizedPriceString;
    std::string localizedTitle;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    // The purchase being delivered; empty otherwise.
    std::string transactionID;
};

class ProductCollection {
public:
    ProductCollection() = default;
    explicit ProductCollection(std::vector<Product> list) : products(std::move(list)) {}
    // The product with that id, or none.
    const Product* WithID(std::string_view id) const;
    const std::vector<Product>& all() const { return products; }

private:
    std::vector<Product> products;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
// Complete: the game has taken the purchase in. Pending: not yet; the store delivers it again at
// the next start unless the game confirms it first.
enum class PurchaseProcessingResult { Complete, Pending };

std::string_view ReasonName(InitializationFailureReason reason);
std::string_view ReasonName(PurchaseFailureReason reason);

struct PurchaseEventArgs {
    const Product& purchasedProduct;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual const ProductCollection& products() const = 0;
    // The answer comes later, through the listener.
    virtual void InitiatePurchase(const Product& product) = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // The game has taken in a purchase it answered Pending for.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class IAppleExtensions {
public:
    virtual ~IAppleExtensions() = default;
    // Delivers every product bought once through the listener, then calls done (true: the store
    // was reached).
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    virtual IAppleExtensions& GetAppleExtensions() = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
    // The payment waits for approval; the purchase is delivered once it comes.
    virtual void OnPurchaseDeferred(const Product& product) = 0;
};

// How the editor's fake store asks.
enum class FakeStoreUIMode { Default, StandardUser, DeveloperUser };

class Store {
public:
    // The preference key of what the store keeps for this player.
    static constexpr const char* PreferenceKey = "StandIn.Store";
    // The price table's asset.
    static constexpr const char* PriceTableName = "StorePrices";

    // Starts the service with the catalogue; the listener must outlive the store or Reset. A second
    // start while one is under way or done changes nothing.
    static void Initialize(IStoreListener* listener, std::vector<ProductDefinition> catalogue);
    static bool Initialized();
    static void SetFakeStoreUIMode(FakeStoreUIMode mode);
    static FakeStoreUIMode GetFakeStoreUIMode();

    // What the store's side holds (tests): the products bought once, and the purchases waiting to
    // be delivered again.
    static std::vector<std::string> Owned();
    static std::vector<std::string> Waiting();
    // How many purchases were asked for (tests).
    static int PurchaseCount();
    // Forgets the listener, the catalogue and every answer still on its way, and reads the kept
    // ledger again at the next start; Forget also drops the ledger (tests).
    static void Reset();
    static void Forget();
};

}  // namespace platform

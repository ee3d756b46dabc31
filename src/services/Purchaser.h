#pragma once
// The game's front to the store: the price of a product, whether it can be bought now, buying it by
// its store id with one answer through a success or a failure callback (later, on the main thread),
// restoring purchases on the Apple platforms, and granting what was bought. It drives the purchase
// overlay while the store works (through ServicesHost). One instance for the process, made on
// first use; tests may put a front of their own in its place.
//
// Where it is stricter than a plain wiring of the store:
// - InitializePurchasing starts the store with every listed character (bought once) and every heart
//   pack (bought again and again), each under its product id;
// - a purchase asked for while another is under way fails at once, and the one under way keeps its
//   callbacks; the store's answer for one product never answers a purchase of another;
// - a character bought is owned under its Scene, the key the catalogue reads;
// - a heart pack nobody waits for (a purchase paid for before the game ended, delivered at the next
//   start) is granted by its catalogue size. Each pack's transaction is remembered with the grant,
//   in the same save, before the store is told the purchase is taken in: a game killed at any point
//   loses nothing paid for, and a purchase delivered again is not granted twice.

#include <functional>
#include <memory>
#include <string>

#include "platform/Store.h"

namespace game {

class Purchaser : public platform::IStoreListener {
public:
    // What the editor shows for every price.
    static constexpr const char* EditorPrice = "$0.99";
    // The preference that remembers the heart-pack transactions already granted, and how many of
    // them it keeps (the store delivers again only its few unfinished ones).
    static constexpr const char* DeliveredKey = "Purchases.Delivered";
    static constexpr size_t DeliveredKept = 64;

    ~Purchaser() override = default;

    // The installed front, else the game's own.
    static Purchaser& Instance();
    // Puts a front in place (a test's); none brings the game's own back.
    static void Install(std::shared_ptr<Purchaser> purchaser);
    // Fills in the store's part of ServicesHost (what a test put there first stays).
    static void Connect();

    // Purchases exist on this platform: not on the desktop players.
    static bool UseIAPs();
    bool IsInitialized() const { return storeController && storeExtensionProvider; }
    // Starts the store with the catalogue, once.
    void InitializePurchasing();
    // The store's localized price, or the empty text when the product cannot be bought.
    virtual std::string ProductPrice(const std::string& productId);
    virtual bool CanBuyProduct(const std::string& productId);
    // Either callback may be empty; exactly one of them is called, once.
    virtual void BuyProduct(const std::string& productId, std::function<void()> onSuccess,
                            std::function<void()> onFailure);
    void RestorePurchases();

    // The store's answers.
    void OnInitializeFailed(platform::InitializationFailureReason reason) override;
    platform::PurchaseProcessingResult ProcessPurchase(const platform::PurchaseEventArgs& args) override;
    void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) override;
    void OnInitialized(platform::IStoreController& controller,
                       platform::IExtensionProvider& extensions) override;
    void OnPurchaseDeferred(const platform::Product& product) override;

private:
    void Succeed();
    void Fail();
    // Calls the callback of that outcome, after both are cleared.
    void Answer(bool succeeded);
    // The purchase under way is for this product.
    bool Awaits(const std::string& productId) const;
    // Grants a heart pack that no caller waits for.
    void GrantUnclaimed(const std::string& productId);

    platform::IStoreController* storeController = nullptr;
    platform::IExtensionProvider* storeExtensionProvider = nullptr;
    std::function<void()> onSuccess;
    std::function<void()> onFailure;
    // The product of the purchase under way; empty when none is.
    std::string purchasing;
    bool starting = false;
};

}  // namespace game

/*
 * Sells the catalogue's characters and heart packs through the platform store and writes what was
 * bought into the save. InitializePurchasing must have led to OnInitialized before anything can be
 * bought. BuyProduct then keeps the caller's callbacks, notes the product in purchasing and hands
 * over to the store. The store's answer arrives in ProcessPurchase, OnPurchaseFailed or
 * OnPurchaseDeferred, which use Awaits to see whether a caller waits for that product and, if so,
 * end in Answer.
 */
#include "services/Purchaser.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Preferences.h"
#include "game/SaveGame.h"
#include "platform/Application.h"
#include "player/Characters.h"
#include "services/ServicesHost.h"

namespace game {

namespace {

std::shared_ptr<Purchaser>& Installed() {
    static std::shared_ptr<Purchaser> installed;
    return installed;
}

bool InEditor() {
    return platform::Application::Platform() == platform::RuntimePlatform::Editor;
}

// Takes a pointer to member, such as &GameParts::ShowStoreError, so the host is read at the time
// of the call; an unset part is skipped.
void Overlay(const std::function<void()> ServicesHost::GameParts::*which) {
    const std::function<void()>& call = ServicesHost::Instance().Game.*which;
    if (call) call();
}

std::vector<ServicesHost::GameParts::HeartPack> HeartPacks() {
    const auto& packs = ServicesHost::Instance().Game.HeartPacks;
    return packs ? packs() : std::vector<ServicesHost::GameParts::HeartPack>{};
}

// The heart-pack transactions already granted, oldest first.
std::vector<std::string> Delivered() {
    const std::string text = engine::Preferences::Instance().GetString(Purchaser::DeliveredKey);
    std::vector<std::string> out;
    // With exceptions turned off, broken text parses to a discarded value, which is no array and
    // so gives an empty list.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) return out;
    for (const auto& id : json) {
        if (id.is_string()) out.push_back(id.get<std::string>());
    }
    return out;
}

// In memory only: the next save writes it together with the grant.
void RememberDelivered(const std::string& transaction) {
    std::vector<std::string> list = Delivered();
    list.push_back(transaction);
    // Drops from the oldest end: with 64 kept, a 65th entry makes the erased range exactly the
    // first one.
    if (list.size() > Purchaser::DeliveredKept)
        list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(Purchaser::DeliveredKept));
    engine::Preferences::Instance().SetString(Purchaser::DeliveredKey, nlohmann::json(list).dump());
}

bool WasDelivered(const std::string& transaction) {
    const std::vector<std::string> list = Delivered();
    return std::find(list.begin(), list.end(), transaction) != list.end();
}

}  // namespace

// Do not keep the reference across an Install: the replaced front is destroyed once nobody else
// holds it.
Purchaser& Purchaser::Instance() {
    static Purchaser own;
    const std::shared_ptr<Purchaser>& installed = Installed();
    return installed ? *installed : own;
}

void Purchaser::Install(std::shared_ptr<Purchaser> purchaser) {
    Installed() = std::move(purchaser);
}

void Purchaser::Connect() {
    ServicesHost::Store& store = ServicesHost::Instance().Purchases;
    // The lambdas look up Instance() when called, so a front installed after Connect is still the
    // one that answers.
    if (!store.Initialize) store.Initialize = [] { Instance().InitializePurchasing(); };
    if (!store.RestorePurchases) store.RestorePurchases = [] { Instance().RestorePurchases(); };
}

bool Purchaser::UseIAPs() {
    return platform::Application::Platform() != platform::RuntimePlatform::LinuxPlayer;
}

void Purchaser::InitializePurchasing() {
    if (IsInitialized() || !UseIAPs()) return;
    if (InEditor()) platform::Store::SetFakeStoreUIMode(platform::FakeStoreUIMode::StandardUser);
    if (starting) return;
    // Set before the store is called, so that an answer given inside Initialize can clear it and
    // is not overwritten. It blocks a second start until OnInitialized or OnInitializeFailed.
    starting = true;
    std::vector<platform::ProductDefinition> catalogue;
    for (const Character& character : Characters::List()) {
        const std::string id = character.ProductId();
        // Both ids get the same text, so the id in a store answer can be compared directly with
        // the catalogue's ProductId.
        catalogue.push_back({id, id, platform::ProductType::NonConsumable});
    }
    for (const auto& pack : HeartPacks())
        catalogue.push_back({pack.ProductId, pack.ProductId, platform::ProductType::Consumable});
    // The store gets a bare pointer to this object, which must therefore live as long as the store
    // may answer.
    platform::Store::Initialize(this, std::move(catalogue));
}

std::string Purchaser::ProductPrice(const std::string& productId) {
    if (InEditor()) return EditorPrice;
    if (!CanBuyProduct(productId)) return {};
    // CanBuyProduct has already proved that the controller exists and the product is found. It is
    // virtual, so an override that returns true without both would break this line.
    return storeController->products().WithID(productId)->metadata.localizedPriceString;
}

bool Purchaser::CanBuyProduct(const std::string& productId) {
    if (!UseIAPs()) return false;
    if (!IsInitialized()) {
        engine::Log::Info("CanBuyProduct FAIL. Not initialized.");
        return false;
    }
    const platform::Product* product = storeController->products().WithID(productId);
    return product && product->availableToPurchase;
}

void Purchaser::BuyProduct(const std::string& productId, std::function<void()> success,
                           std::function<void()> failure) {
    if (!purchasing.empty()) {
        // The purchase under way keeps its callbacks: this one is refused.
        engine::Log::Info("BuyProduct FAIL. '" + purchasing + "' is still being bought; '" + productId +
                          "' is not.");
        // Called directly, because Fail would answer and clear the callbacks of the purchase under
        // way.
        if (failure) failure();
        return;
    }
    // Stored before the checks below, since each of them reports through Fail, which reads these
    // members.
    onSuccess = std::move(success);
    onFailure = std::move(failure);
    if (!UseIAPs()) {
        Fail();
        return;
    }
    Overlay(&ServicesHost::GameParts::ShowStoreProcessing);
    if (!IsInitialized()) {
        engine::Log::Info("BuyProduct FAIL. Not initialized.");
        Overlay(&ServicesHost::GameParts::ShowStoreError);
        Fail();
        return;
    }
    try {
        const platform::Product* product = storeController->products().WithID(productId);
        if (product && product->availableToPurchase) {
            engine::Log::Info("Purchasing product asychronously: '" + product->definition.id + "'");
            // Must be set before InitiatePurchase: if the store answered inside that call, Awaits
            // would not match and the caller would stay unanswered.
            purchasing = product->definition.id;
            storeController->InitiatePurchase(*product);
        } else {
            Overlay(&ServicesHost::GameParts::ShowStoreError);
            engine::Log::Info(
                "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
                "purchase");
            Fail();
        }
    } catch (const std::exception& e) {
        // The exception may come after purchasing was set. Fail clears it; otherwise every later
        // BuyProduct would be refused as still under way.
        engine::Log::Error(std::string("BuyProductID: FAIL. Exception during purchase. ") + e.what());
        Overlay(&ServicesHost::GameParts::ShowStoreError);
        Fail();
    }
}

void Purchaser::RestorePurchases() {
    if (!UseIAPs()) return;
    Overlay(&ServicesHost::GameParts::ShowStoreProcessing);
    if (!IsInitialized()) {
        engine::Log::Error("RestorePurchases FAIL. Not initialized.");
        Overlay(&ServicesHost::GameParts::ShowStoreError);
        return;
    }
    const platform::RuntimePlatform platformNow = platform::Application::Platform();
    // Only this branch asks the store to restore. Its callback captures nothing, so it does not
    // depend on this object's lifetime.
    if (platformNow == platform::RuntimePlatform::IPhonePlayer) {
        engine::Log::Info("RestorePurchases started ...");
        storeExtensionProvider->GetAppleExtensions().RestoreTransactions([](bool result) {
            Overlay(&ServicesHost::GameParts::HideStoreProcessing);
            engine::Log::Info(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                              ". If no further messages, no purchases available to restore.");
        });
        return;
    }
    engine::Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = " +
                      std::string(platform::Application::PlatformName(platformNow)));
    Overlay(&ServicesHost::GameParts::ShowStoreError);
}

void Purchaser::OnInitialized(platform::IStoreController& controller,
                              platform::IExtensionProvider& extensions) {
    engine::Log::Info("OnInitialized: PASS");
    // IsInitialized needs both pointers. They are not owned, so the controller and the extensions
    // must outlive their use here.
    storeController = &controller;
    storeExtensionProvider = &extensions;
    starting = false;
}

void Purchaser::OnInitializeFailed(platform::InitializationFailureReason reason) {
    engine::Log::Info("OnInitializeFailed InitializationFailureReason:" +
                      std::string(platform::ReasonName(reason)));
    // A later start may try again.
    starting = false;
    // With no purchase waiting both callbacks are empty, and this calls nothing.
    Fail();
}

platform::PurchaseProcessingResult Purchaser::ProcessPurchase(const platform::PurchaseEventArgs& args) {
    Overlay(&ServicesHost::GameParts::HideStoreProcessing);
    const platform::Product& product = args.purchasedProduct;
    const std::string& id = product.definition.id;
    const std::string& transaction = product.transactionID;
    // Read once at the top, because Answer clears purchasing.
    const bool awaited = Awaits(id);
    SaveGame& save = SaveGame::Instance();

    if (product.definition.type == platform::ProductType::Consumable) {
        // An empty transaction id cannot tell two purchases apart, so it is neither looked up nor
        // remembered.
        if (!transaction.empty() && WasDelivered(transaction)) {
            engine::Log::Info("ProcessPurchase: '" + id + "' of " + transaction + " was granted before");
            // Nothing new is granted for a repeated transaction, so the waiting caller must not
            // hear success, on which it would grant the pack again.
            if (awaited) Fail();
            return platform::PurchaseProcessingResult::Complete;
        }
        // Remembered before the grant, so that a save made inside the success callback already
        // carries the transaction.
        if (!transaction.empty()) RememberDelivered(transaction);
        engine::Log::Info("ProcessPurchase: PASS. Product: '" + id + "'");
        // The caller grants what it waited for; without one the pack is granted here.
        if (awaited) {
            // The callback has to put its grant into the save before it returns. A grant made
            // later would miss the Save below, although the transaction is already remembered.
            Succeed();
        } else {
            GrantUnclaimed(id);
        }
        save.Save();
        return platform::PurchaseProcessingResult::Complete;
    }

    for (const Character& character : Characters::List()) {
        if (character.ProductId() != id) continue;
        // Setting ownership twice changes nothing, so characters need no remembered transaction.
        // It is saved before Succeed, and the callback already finds the character owned.
        save.SetCharacterOwned(character.Scene, true);
        save.Save();
        break;
    }
    engine::Log::Info("ProcessPurchase: PASS. Product: '" + id + "'");
    if (awaited) Succeed();
    return platform::PurchaseProcessingResult::Complete;
}

void Purchaser::OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) {
    const bool awaited = Awaits(product.definition.id);
    if (awaited) {
        // A cancel is the player's own choice and just closes the overlay; other reasons show the
        // error. A failure nobody waits for leaves the overlay alone.
        if (reason == platform::PurchaseFailureReason::UserCancelled) {
            Overlay(&ServicesHost::GameParts::HideStoreProcessing);
        } else {
            Overlay(&ServicesHost::GameParts::ShowStoreError);
        }
    }
    engine::Log::Info("OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
                      "', PurchaseFailureReason: " + std::string(platform::ReasonName(reason)));
    if (awaited) Fail();
}

void Purchaser::OnPurchaseDeferred(const platform::Product& product) {
    engine::Log::Info("OnPurchaseDeferred: Product: '" + product.definition.id +
                      "' waits for the payment's approval");
    if (!Awaits(product.definition.id)) return;
    Overlay(&ServicesHost::GameParts::HideStoreProcessing);
    // The wait ends as a failure although the payment may still be approved. ProcessPurchase then
    // finds no caller: a character becomes owned as usual, and a heart pack goes through
    // GrantUnclaimed.
    Fail();
}

bool Purchaser::Awaits(const std::string& productId) const {
    // The first test keeps an empty product id from matching the idle state, where purchasing is
    // empty too.
    return !purchasing.empty() && purchasing == productId;
}

void Purchaser::GrantUnclaimed(const std::string& productId) {
    for (const auto& pack : HeartPacks()) {
        if (pack.ProductId != productId) continue;
        SaveGame& save = SaveGame::Instance();
        // Changes the save in memory only; ProcessPurchase saves afterwards. With 20 coins and a
        // pack of 50 hearts the player ends with 70.
        save.SetSaveMeCoins(engine::Mathf::SaturatingAdd(save.SaveMeCoins(), pack.Hearts));
        engine::Log::Info("ProcessPurchase: " + std::to_string(pack.Hearts) + " hearts of '" + productId +
                          "' granted without a caller");
        return;
    }
    engine::Log::Warning("ProcessPurchase: '" + productId +
                         "' is no heart pack of the catalogue; nothing granted");
}

void Purchaser::Succeed() {
    Answer(true);
}

void Purchaser::Fail() {
    Answer(false);
}

void Purchaser::Answer(bool succeeded) {
    // The chosen callback is moved out and the state cleared before the call, so the callback may
    // start another purchase at once. Clearing afterwards would wipe that new purchase's
    // callbacks, and leaving purchasing set would refuse it. A second answer finds both callbacks
    // empty.
    std::function<void()> call = std::move(succeeded ? onSuccess : onFailure);
    onSuccess = nullptr;
    onFailure = nullptr;
    purchasing.clear();
    if (call) call();
}

}  // namespace game

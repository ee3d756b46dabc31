#include "services/Purchaser.h"

#include "engine/core/Log.h"

namespace game {

namespace {

class NullPurchaser : public Purchaser {
public:
    std::string ProductPrice(const std::string&) override { return {}; }
    bool CanBuyProduct(const std::string&) override { return false; }
    void BuyProduct(const std::string& productId, std::function<void()>,
                    std::function<void()> onFailure) override {
        engine::Log::Info("Purchases are not available: " + productId + " was not bought");
        if (onFailure) onFailure();
    }
};

std::shared_ptr<Purchaser>& Installed() {
    static std::shared_ptr<Purchaser> installed;
    return installed;
}

}  // namespace

Purchaser& Purchaser::Instance() {
    static NullPurchaser none;
    const std::shared_ptr<Purchaser>& installed = Installed();
    return installed ? *installed : none;
}

void Purchaser::Install(std::shared_ptr<Purchaser> purchaser) {
    Installed() = std::move(purchaser);
}

}  // namespace game

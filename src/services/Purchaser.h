#pragma once
// The game's front to the store: the price of a product, whether it can be bought now, and buying it
// by its store id with one answer through a success or a failure callback (later, on the main
// thread). Until a store front is installed the null front stands in: nothing can be bought, prices
// are empty, and a purchase fails at once.

#include <functional>
#include <memory>
#include <string>

namespace game {

class Purchaser {
public:
    virtual ~Purchaser() = default;

    // The installed front, else the null one.
    static Purchaser& Instance();
    // Puts a front in place (the store's, or a test's); none brings the null front back.
    static void Install(std::shared_ptr<Purchaser> purchaser);

    // The store's localized price, or the empty text when the product cannot be bought.
    virtual std::string ProductPrice(const std::string& productId) = 0;
    virtual bool CanBuyProduct(const std::string& productId) = 0;
    // Either callback may be empty.
    virtual void BuyProduct(const std::string& productId, std::function<void()> onSuccess,
                            std::function<void()> onFailure) = 0;
};

}  // namespace game

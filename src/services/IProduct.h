#pragma once
// What the store sells, as the catalogues describe it: a name for the game's own records, the
// store's product id and whether buying it again makes sense.

#include <string>

namespace game {

// The store's kinds of product, numbered as the store numbers them.
enum class ProductType : int { Consumable = 0, NonConsumable = 1 };

class IProduct {
public:
    virtual ~IProduct() = default;

    virtual std::string ReferenceName() const = 0;
    virtual std::string ProductId() const = 0;
    virtual game::ProductType ProductType() const = 0;
};

}  // namespace game

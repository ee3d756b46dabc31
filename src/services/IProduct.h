#pragma once
// What the store sells, as the catalogues describe it: a name for the game's own records, the
// store's product id and whether buying it again makes sense.

#include <string>

#include "platform/Store.h"

namespace game {

// The store's kinds of product, numbered as the store numbers them.
using ProductType = platform::ProductType;

class IProduct {
public:
    virtual ~IProduct() = default;

    virtual std::string ReferenceName() const = 0;
    virtual std::string ProductId() const = 0;
    virtual game::ProductType ProductType() const = 0;
};

}  // namespace game

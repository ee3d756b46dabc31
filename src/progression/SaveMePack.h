#pragma once
// A heart pack: so many hearts for one store product.

#include <string>

#include "services/IProduct.h"

namespace game {

class SaveMePack : public IProduct {
public:
    static constexpr const char* ReferencePrefix = "SaveMePack";
    static constexpr const char* ProductPrefix = "quenlow.savemepack";

    SaveMePack() = default;
    SaveMePack(int size, int priceTier) : Size(size), PriceTier(priceTier) {}

    // Hearts in the pack.
    int Size = 0;
    // The price step shown by the editor's stand-in prices.
    int PriceTier = 0;

    std::string ReferenceName() const override { return ReferencePrefix + std::to_string(Size); }
    std::string ProductId() const override { return ProductPrefix + std::to_string(Size); }
    game::ProductType ProductType() const override { return ProductType::Consumable; }
};

}  // namespace game

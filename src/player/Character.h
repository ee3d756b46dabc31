#pragma once
// One playable character of the catalogue. Its Scene is its identity: the save flags, the current
// character and the lookups use it, and its body lives in the scene "Character" + Scene. The
// catalogue refuses a character whose Name and Scene differ, so flags written under either agree.

#include <string>

namespace game {

class Character {
public:
    // What the store calls a product that is bought once.
    static constexpr int NonConsumable = 1;

    // Localization term and last part of the product id.
    std::string Name;
    std::string Scene;
    // Price in coins on the character board.
    int SumToUnlock = 0;
    // Listed in Characters::List.
    bool Enabled = true;
    // Owned characters needed before the game offers this one at random.
    int MinPreviousCharacters = 0;

    // The translation of the term Name; Name itself when there is none.
    std::string DisplayName() const;
    std::string Description() const { return {}; }
    const std::string& SceneName() const { return Scene; }
    // As a store product.
    const std::string& ReferenceName() const { return Scene; }
    // "quenlow.character." + Name in lower case.
    std::string ProductId() const;
    int ProductType() const { return NonConsumable; }
};

}  // namespace game

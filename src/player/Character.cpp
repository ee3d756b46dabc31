/*
 * Derives a character's displayed name and store product id from its Name.
 */
#include "player/Character.h"

#include "engine/text/Localization.h"

namespace game {

std::string Character::DisplayName() const {
    std::string text = engine::Localization::Instance().GetTranslation(Name);
    return text.empty() ? Name : text;
}

std::string Character::ProductId() const {
    std::string lower = Name;
    // Invariant: ASCII letters only, whatever the locale.
    for (char& c : lower) {
        // "Robo7" ends the id as "robo7"; other bytes pass unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return "quenlow.character." + lower;
}

}  // namespace game

#pragma once
// The character catalogue. For now it knows only the default character; the catalogue loaded from
// data takes this class over and keeps DefaultCharacter's signature, which the saved game calls.

#include <string>

namespace game {

class Characters {
public:
    // Scene of the character every player owns from the start.
    static std::string DefaultCharacter();
};

}  // namespace game

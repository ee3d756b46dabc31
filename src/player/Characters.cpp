#include "player/Characters.h"

namespace game {

std::string Characters::DefaultCharacter() {
    return "digger";
}

}  // namespace game

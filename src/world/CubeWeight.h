#pragma once
// One entry of the row fill's weight table: a template name (empty = leave the cell empty) and its weight.

#include <string>

namespace game {

struct CubeWeight {
    std::string Name;
    float Weight = 0;
};

}  // namespace game

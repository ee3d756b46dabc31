/*
 * Resolves the layer names to numbers and masks on the first call of an accessor and answers later
 * calls from that stored result. Layers defined or renamed afterwards are therefore not noticed.
 */
#include "game/Layer.h"

#include <cstdint>

#include "engine/core/Layers.h"
#include "game/ProjectLayers.h"

namespace game {

namespace {

struct Numbers {
    int digger, cube, enemy, coin, lights;
    int diggerMask, cubeMask, enemyMask, coinMask;
};

const Numbers& Get() {
    // The initialiser of a local static runs once, even when several threads arrive together.
    static const Numbers numbers = [] {
        // The first reader may come before the program's set-up; the definitions are idempotent.
        DefineProjectLayers();
        Numbers n{};
        n.digger = engine::Layers::NameToLayer("Digger");
        n.cube = engine::Layers::NameToLayer("Cube");
        n.enemy = engine::Layers::NameToLayer("Enemy");
        n.coin = engine::Layers::NameToLayer("Coin");
        n.lights = engine::Layers::NameToLayer("Lights");
        // The masks are built from the numbers just looked up, so these lines must follow the
        // lookups.
        n.diggerMask = Layer::MaskOf(n.digger);
        n.cubeMask = Layer::MaskOf(n.cube);
        n.enemyMask = Layer::MaskOf(n.enemy);
        n.coinMask = Layer::MaskOf(n.coin);
        return n;
    }();
    return numbers;
}

}  // namespace

int Layer::Digger() {
    return Get().digger;
}
int Layer::Cube() {
    return Get().cube;
}
int Layer::Enemy() {
    return Get().enemy;
}
int Layer::Coin() {
    return Get().coin;
}
int Layer::Lights() {
    return Get().lights;
}

int Layer::DiggerMask() {
    return Get().diggerMask;
}
int Layer::CubeMask() {
    return Get().cubeMask;
}
int Layer::EnemyMask() {
    return Get().enemyMask;
}
int Layer::CoinMask() {
    return Get().coinMask;
}

int Layer::MaskOf(int layer) {
    // Shift in unsigned: 1 << 31 on a signed int is undefined before the conversion back.
    return static_cast<int>(std::uint32_t{1} << (static_cast<std::uint32_t>(layer) & 31u));
}

}  // namespace game

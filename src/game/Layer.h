#pragma once
// The game's layer numbers and masks, looked up by name once, on first use. A name missing from the
// layer table reads as layer -1, whose mask is the top bit.

namespace game {

class Layer {
public:
    static int Digger();
    static int Cube();
    static int Enemy();
    static int Coin();
    static int Lights();

    static int DiggerMask();
    static int CubeMask();
    static int EnemyMask();
    static int CoinMask();

    // 1 << (layer & 31) as a signed mask; -1 gives the top bit.
    static int MaskOf(int layer);
};

}  // namespace game

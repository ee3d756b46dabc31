#pragma once
// The game's colours. Everything is drawn from shapes, so these few values are the whole look:
// warm earth for the blocks, cool stone for what cannot be broken, gold for coins, a deep blue shaft.

#include "engine/core/Math.h"

namespace content::palette {

using engine::Color;

// The shaft and its background.
inline constexpr Color ShaftDeep = Color::Hex(0x141a2e);
inline constexpr Color ShaftLight = Color::Hex(0x232c4a);
inline constexpr Color ShaftDust = Color::Hex(0x39456e);

// Blocks.
inline constexpr Color Earth = Color::Hex(0xb5733f);
inline constexpr Color EarthDark = Color::Hex(0x7d4a24);
inline constexpr Color EarthLight = Color::Hex(0xd99a5e);
inline constexpr Color Grass = Color::Hex(0x6fbf4a);
inline constexpr Color Stone = Color::Hex(0x7c8494);
inline constexpr Color StoneDark = Color::Hex(0x4d5361);
inline constexpr Color StoneLight = Color::Hex(0xa9b1c2);
inline constexpr Color Crack = Color::Hex(0x3b2414);
inline constexpr Color Bars = Color::Hex(0xc9ccd6);
inline constexpr Color Push = Color::Hex(0x8a5fb8);

// Pickups and hazards.
inline constexpr Color Coin = Color::Hex(0xffc83d);
inline constexpr Color CoinDark = Color::Hex(0xd0901c);
inline constexpr Color CoinShine = Color::Hex(0xfff1b8);
inline constexpr Color Spike = Color::Hex(0xdfe3ea);
inline constexpr Color SpikeDark = Color::Hex(0x8b93a3);
inline constexpr Color Danger = Color::Hex(0xe5484d);
inline constexpr Color Fire = Color::Hex(0xff7a2e);
inline constexpr Color Gift = Color::Hex(0x3dbbe0);

// Characters and creatures.
inline constexpr Color Skin = Color::Hex(0xf2c29b);
inline constexpr Color Helmet = Color::Hex(0xf5b82e);
inline constexpr Color Overall = Color::Hex(0x3f6fd1);
inline constexpr Color Dragon = Color::Hex(0x7e3fbf);
inline constexpr Color DragonBelly = Color::Hex(0xc79be8);
inline constexpr Color Eye = Color::Hex(0x101010);

// Screens.
inline constexpr Color Panel = Color(0.07f, 0.09f, 0.16f, 0.92f);
inline constexpr Color PanelEdge = Color::Hex(0x3a4a7a);
inline constexpr Color Shade = Color(0, 0, 0, 0.55f);
inline constexpr Color Button = Color::Hex(0x2fae66);
inline constexpr Color ButtonDark = Color::Hex(0x1f7a47);
inline constexpr Color ButtonAlt = Color::Hex(0x3d79d6);
inline constexpr Color ButtonWarn = Color::Hex(0xd65a3d);
inline constexpr Color Text = Color::Hex(0xf4f1e8);
inline constexpr Color TextDim = Color::Hex(0xa8b0c8);
inline constexpr Color TextGold = Coin;

}  // namespace content::palette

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
inline constexpr Color ShaftMid = Color::Hex(0x1b2239);
inline constexpr Color ShaftRock = Color::Hex(0x2b3557);
// The rock beside the shaft, beyond its side walls: darker and warmer than the walls.
inline constexpr Color Bedrock = Color::Hex(0x1f1b26);
inline constexpr Color BedrockLight = Color::Hex(0x2d2835);
inline constexpr Color BedrockLine = Color::Hex(0x141118);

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
// Outlines and shades of the blocks: each material's darkest tone draws its open edges.
inline constexpr Color EarthEdge = Color::Hex(0x4a2913);
inline constexpr Color Sand = Color::Hex(0xc99458);
inline constexpr Color SandLight = Color::Hex(0xe6b97c);
inline constexpr Color StoneEdge = Color::Hex(0x2c3039);
inline constexpr Color Wall = Color::Hex(0x5f6676);
inline constexpr Color WallMortar = Color::Hex(0x3c414e);
inline constexpr Color PushLight = Color::Hex(0xb08ad8);
inline constexpr Color PushDark = Color::Hex(0x5b3a84);
inline constexpr Color Moss = Color::Hex(0x4f9a3a);

// Pickups and hazards.
inline constexpr Color Coin = Color::Hex(0xffc83d);
inline constexpr Color CoinDark = Color::Hex(0xd0901c);
inline constexpr Color CoinShine = Color::Hex(0xfff1b8);
inline constexpr Color Spike = Color::Hex(0xdfe3ea);
inline constexpr Color SpikeDark = Color::Hex(0x8b93a3);
inline constexpr Color Danger = Color::Hex(0xe5484d);
inline constexpr Color Fire = Color::Hex(0xff7a2e);
inline constexpr Color Gift = Color::Hex(0x3dbbe0);
inline constexpr Color GiftDark = Color::Hex(0x2381a3);
// Light through the bars blocks and the glow of blocks full of coins: drawn over what is behind.
inline constexpr Color Ray = Color(1.0f, 0.93f, 0.66f, 0.16f);
inline constexpr Color CoinHalo = Color(1.0f, 0.85f, 0.3f, 0.2f);

// Characters and creatures.
inline constexpr Color Skin = Color::Hex(0xf2c29b);
inline constexpr Color Helmet = Color::Hex(0xf5b82e);
inline constexpr Color Overall = Color::Hex(0x3f6fd1);
inline constexpr Color Dragon = Color::Hex(0x7e3fbf);
inline constexpr Color DragonBelly = Color::Hex(0xc79be8);
inline constexpr Color Eye = Color::Hex(0x101010);
inline constexpr Color Boots = Color::Hex(0x5a3a22);
inline constexpr Color Beard = Color::Hex(0x8c4a2a);
inline constexpr Color MinerHelmet = Color::Hex(0xe5484d);
inline constexpr Color MinerShirt = Color::Hex(0x3f9a58);
inline constexpr Color Lamp = Color::Hex(0xfff1b8);
inline constexpr Color Metal = Color::Hex(0x9aa6b8);
inline constexpr Color MetalDark = Color::Hex(0x5d6778);
inline constexpr Color Visor = Color::Hex(0x40e0d0);
inline constexpr Color DragonDark = Color::Hex(0x55277f);
inline constexpr Color DragonHorn = Color::Hex(0xf4e3c1);

// Enemies: bright bodies inside a near-black outline, so that each stands out from every block.
inline constexpr Color EnemyOutline = Color::Hex(0x0b0d14);
inline constexpr Color EnemyTell = Color::Hex(0xfff36b);
inline constexpr Color CrabRed = Color::Hex(0xf0503c);
inline constexpr Color CrabLight = Color::Hex(0xff9a6b);
inline constexpr Color Pig = Color::Hex(0xf59ac0);
inline constexpr Color PigDark = Color::Hex(0xc8638f);
inline constexpr Color Boar = Color::Hex(0xd9718a);
inline constexpr Color BoarDark = Color::Hex(0x6e2f3c);
inline constexpr Color DragonGreen = Color::Hex(0x5fd46e);
inline constexpr Color DragonGreenDark = Color::Hex(0x2f8a43);
inline constexpr Color SpiderBody = Color::Hex(0x2a2233);
inline constexpr Color SpiderRim = Color::Hex(0xf4f1e8);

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

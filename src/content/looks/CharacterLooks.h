#pragma once
// The looks of the playable characters: a body drawn on the model object and a tool on its child
// "Hammer", which the character's clips swing ("" and "Hammer" are the paths they animate). Three
// styles share one build, so every character fits the same clips and the same cell: the digger
// (yellow helmet, blue overalls, hammer), the miner (red cap with a lamp, beard, pickaxe) and the
// robot (metal box with a visor and an antenna, a steel hammer), the viking (horned helmet, braided
// beard), the pirate (bandana and eye patch, shovel), the cook (tall white hat, apron), the astronaut
// (glass bubble over the face, white suit) and the knight (plumed steel helm). They face right.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Object;
class Renderer;
}  // namespace engine

namespace game {

enum class HeadKind { Helmet, Cap, Robot, Horned, Bandana, Toque, Bubble, Plumed };
enum class ToolKind { Hammer, Pickaxe, SteelHammer, Shovel };

struct CharacterStyle {
    std::string Name;
    HeadKind Head = HeadKind::Helmet;
    ToolKind Tool = ToolKind::Hammer;
    engine::Color Face;     // skin, or the robot's casing
    engine::Color Hat;      // helmet, cap, or the robot's head
    engine::Color HatDark;  // brim, seams
    engine::Color Body;     // overalls, shirt, or the robot's chest
    engine::Color BodyDark;
    engine::Color Legs;
    engine::Color Feet;
    engine::Color Accent;  // lamp, visor, buttons
    engine::Color ToolHead;
    engine::Color ToolHandle;
    bool Beard = false;
};

namespace CharacterStyles {
const CharacterStyle& Digger();
const CharacterStyle& Miner();
const CharacterStyle& Robot();
const CharacterStyle& Viking();
const CharacterStyle& Pirate();
const CharacterStyle& Cook();
const CharacterStyle& Astronaut();
const CharacterStyle& Knight();
// By name ("digger", "miner", "robot", "viking", "pirate", "cook", "astronaut", "knight"); the
// digger for any other name.
const CharacterStyle& ForName(std::string_view name);
}  // namespace CharacterStyles

struct CharacterLook {
    engine::Object* Hammer = nullptr;
    // Everything the look draws, for flashes.
    std::vector<engine::Renderer*> Surfaces;
};

// Draws the style on model (the object the character's animator sits on): the body on model
// itself and the tool on its child "Hammer" (made when missing).
CharacterLook AddCharacterLooks(engine::Object* model, const CharacterStyle& style);

}  // namespace game

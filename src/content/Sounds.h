#pragma once
// The game's sound effects, synthesized at start (the game has no sound files) and registered as
// audio clips by name, so that sources, timelines and clip events can play them ("PlayAudio").

#include <array>
#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
}

namespace game {

namespace sounds {
// The character.
inline constexpr const char* DigMove = "dig_move";    // a step into the next cell
inline constexpr const char* DigSwing = "dig_swing";  // the hammer swinging
inline constexpr const char* DigHit = "dig_hit";      // the hammer landing in earth
inline constexpr const char* HitStone = "hit_stone";  // the hammer ringing off stone
inline constexpr const char* Land = "land";           // landing after a fall
inline constexpr const char* Death = "death";
inline constexpr const char* Revive = "revive";
// Blocks and pickups.
inline constexpr const char* BlockBreak = "block_break";
inline constexpr const char* Crack = "crack";         // a cracked block giving way
inline constexpr const char* Push = "push";           // a push block sliding
inline constexpr const char* Bars = "bars";           // the rattle of a bars block
inline constexpr const char* SpikeHit = "spike_hit";  // a spike striking
inline constexpr const char* SpikeBreak = "spike_break";
inline constexpr const char* Coin = "coin";
inline constexpr const char* Gift = "gift";
// The dragon.
inline constexpr const char* DragonWake = "dragon_wake";
inline constexpr const char* DragonFire = "dragon_fire";
// Screens.
inline constexpr const char* ButtonClick = "button_click";

inline constexpr std::array<std::string_view, 18> All = {
    DigMove, DigSwing, DigHit,   HitStone,   Land, Death, Revive,     BlockBreak, Crack,
    Push,    Bars,     SpikeHit, SpikeBreak, Coin, Gift,  DragonWake, DragonFire, ButtonClick};
}  // namespace sounds

// Registers every clip of sounds::All under its name; calling it again registers the same clips.
void RegisterSoundEffects();
// The clip of that name (made on first use and shared), or none for a name not in sounds::All.
std::shared_ptr<engine::AudioClip> SoundEffect(std::string_view name);
// The clip make gives, made the first time its name is asked for and shared from then on, so that each
// copy of a prefab (a character built again for a new run, an enemy in every copy of its section) does
// not make its sounds again. A name stands for one sound.
std::shared_ptr<engine::AudioClip> KeptClip(std::string_view name,
                                            const std::function<engine::AudioClip()>& make);

}  // namespace game

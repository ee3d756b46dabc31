/*
 * Shows one figure at a time and finds the character behind it. Previous and Next change the index
 * and call EnableComponent, which makes the figure's copy when there is none and has
 * RefrashCharacterState show it as owned or locked. Figures are matched to characters by object
 * name, without the copy suffix, against Character::Scene. The owned and listed characters are
 * static lists common to all carousels, so they must be filled before the first figure is painted
 * and read again after a purchase.
 */
#include "ui/CharacterTorsSelect.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "player/Characters.h"
#include "player/Digger.h"
#include "ui/GuiButton.h"
#include "ui/LocalizedText.h"
#include "world/Breakable.h"
#include "world/Walker.h"

namespace game {

namespace {

constexpr std::string_view CloneSuffix = "(Clone)";
// The GUI's render layer.
constexpr int FigureLayer = 5;

template <typename T>
void RemoveAll(engine::Object& o) {
    for (T* c : o.GetComponents<T>())
        engine::DestroyImmediate(c);
}

// One optional decimal digit: 1.5, 2.
std::string OneDecimal(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    std::string text = buffer;
    // Drops a ".0" after rounding: 2.04 prints as "2.0" and becomes "2", while 1.46 becomes "1.5".
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text;
}

}  // namespace

std::vector<Character>& CharacterTorsSelect::UnlockedCharacters() {
    static std::vector<Character> list;
    return list;
}

// GetSelectedCharacter and GetLockedCharacter return pointers into this list. Each carousel that
// starts assigns it anew, so a pointer must not be kept past that; copy the Character instead.
std::vector<Character>& CharacterTorsSelect::ListedCharacters() {
    static std::vector<Character> list;
    return list;
}

// Kept apart from the list, because an owned list that was read and came out empty would otherwise
// look unread.
bool& CharacterTorsSelect::unlockedFilled() {
    static bool filled = false;
    return filled;
}

// Needed after each change of ownership: the carousels compare with this list and do not ask the
// save.
void CharacterTorsSelect::RefrashUnlockedCharacters() {
    UnlockedCharacters() = Characters::GetUnlockedCharacters();
    unlockedFilled() = true;
}

void CharacterTorsSelect::ForgetCharacters() {
    UnlockedCharacters().clear();
    ListedCharacters().clear();
    // Makes the next carousel to start read the owned characters again.
    unlockedFilled() = false;
}

std::string CharacterTorsSelect::WithoutClone(std::string_view name) {
    // Only one suffix at the very end goes: "Miner(Clone)" loses its last 7 characters and gives
    // "Miner", and a name without it comes back unchanged.
    if (name.size() >= CloneSuffix.size() && name.substr(name.size() - CloneSuffix.size()) == CloneSuffix)
        name.remove_suffix(CloneSuffix.size());
    return std::string(name);
}

std::string CharacterTorsSelect::PriceText(int price) {
    // The divisors are floating point to keep the fraction: 1500 gives 1.5 and "1.5K", where whole
    // division would give 1. Prices below 1000 are written out in full.
    if (price >= 1000000) return OneDecimal(price / 1000000.0) + "M";
    if (price < 1000) return std::to_string(price);
    return OneDecimal(price / 1000.0) + "K";
}

void CharacterTorsSelect::OnStarted() {
    objects.assign(torses.size(), nullptr);
    // Both lists come before EnableComponent, which paints the first figure by them.
    ListedCharacters() = Characters::List();
    if (!unlockedFilled()) RefrashUnlockedCharacters();
    EnableComponent();
    std::vector<GuiButton*> buttons = Owner().GetComponentsInChildren<GuiButton>(true);
    // The order in which the buttons are found decides their roles: the first goes back, the
    // second forward. A button that is not found leaves the reference as it was set.
    if (buttons.size() > 0) left = buttons[0];
    if (buttons.size() > 1) right = buttons[1];
    if (GuiButton* b = left.Get()) b->Click = [this] { Previous(); };
    if (GuiButton* b = right.Get()) b->Click = [this] { Next(); };
}

void CharacterTorsSelect::Previous() {
    const int n = static_cast<int>(torses.size());
    // Without figures the remainder below would divide by zero.
    if (n == 0) return;
    // Adding n - 1 steps back without going negative: with 4 figures, index 0 gives 3 % 4 = 3, the
    // last one.
    currentTorsIndex = (currentTorsIndex + n - 1) % n;
    EnableComponent();
}

void CharacterTorsSelect::Next() {
    const int n = static_cast<int>(torses.size());
    if (n == 0) return;
    currentTorsIndex = (currentTorsIndex + 1) % n;
    EnableComponent();
}

engine::Object* CharacterTorsSelect::CurrentObject() const {
    // currentTorsIndex is a public field, so it is checked against the list before use.
    if (currentTorsIndex < 0 || static_cast<size_t>(currentTorsIndex) >= objects.size()) return nullptr;
    return objects[static_cast<size_t>(currentTorsIndex)].Get();
}

void CharacterTorsSelect::EnableComponent() {
    if (objects.size() != torses.size()) objects.resize(torses.size());
    if (currentTorsIndex < 0 || static_cast<size_t>(currentTorsIndex) >= torses.size()) return;
    const size_t i = static_cast<size_t>(currentTorsIndex);
    // A copy is made when this figure has none yet or its earlier one is gone; otherwise the kept
    // copy is shown again.
    if (!objects[i].Get() && torses[i]) {
        engine::Object* place = spriteTransform.Get();
        engine::Object* parent = objectsTemp.Get() ? objectsTemp.Get() : &Owner();
        engine::Object* copy = engine::Instantiate(*torses[i], place ? place->Position() : Owner().Position(),
                                                   engine::Quaternion::Identity(), parent);
        if (copy) {
            if (place) {
                // Replaces the world position given above with the marker's local values. They put
                // the copy exactly on the marker when both have the same parent.
                copy->SetLocalPosition(place->LocalPosition());
                copy->SetLocalScale(place->LocalScale());
            }
            // A figure only stands there: nothing of the playing character may run.
            RemoveAll<engine::Rigidbody2D>(*copy);
            RemoveAll<engine::BoxCollider2D>(*copy);
            RemoveAll<Walker>(*copy);
            RemoveAll<Breakable>(*copy);
            RemoveAll<Digger>(*copy);
            if (engine::Object* sfx = copy->Find("SFX")) engine::DestroyImmediate(sfx);
            copy->SetLayerRecursively(FigureLayer);
            objects[i] = copy;
        }
    }
    // Also hides the figure shown before, so it has to follow a change of index.
    RefrashCharacterState();
    if (engine::Object* current = CurrentObject()) current->SetActive(true);
}

void CharacterTorsSelect::RefrashCharacterState() {
    engine::Object* current = CurrentObject();
    if (!current) return;
    for (const auto& ref : objects) {
        // All figures go off first and the current one comes on at the end, so one figure shows
        // whichever was shown before.
        if (engine::Object* o = ref.Get()) o->SetActive(false);
    }
    auto show = [](const engine::Ref<engine::Object>& o, bool on) {
        if (engine::Object* p = o.Get()) p->SetActive(on);
    };
    auto paint = [current](const engine::Color& colour) {
        // The colour goes to the renderers of the whole figure, so that no part of a locked one
        // stands out from the silhouette.
        for (engine::Renderer* r : current->GetComponentsInChildren<engine::Renderer>(true))
            r->SetColor(colour);
    };
    if (IfCharacterUnlocked(current->Name())) {
        show(lockedState, false);
        show(unlockedState, true);
        paint(engine::Color::White());
        show(textName, true);
        show(textSum, false);
    } else {
        show(lockedState, true);
        show(unlockedState, false);
        paint(engine::Color::Black());
        const Character* locked = GetLockedCharacter(current->Name());
        const std::string price = locked ? PriceText(locked->SumToUnlock) : "-1";
        show(textName, false);
        show(textSum, true);
        if (engine::Object* sum = textSum.Get()) {
            if (auto* text = sum->GetComponentInChildren<LocalizedText>(true)) text->SetText(price);
        }
    }
    current->SetActive(true);
}

// Gives a null character when no figure exists at the index or no listed Scene equals its name;
// callers must check for that before reading the character.
std::pair<const Character*, bool> CharacterTorsSelect::GetSelectedCharacter() const {
    engine::Object* current = CurrentObject();
    if (!current) return {nullptr, false};
    const std::string name = WithoutClone(current->Name());
    for (const Character& c : ListedCharacters()) {
        if (c.Scene == name) {
            engine::Log::Info("Character " + name + " is unlocked.");
            return {&c, IfCharacterUnlocked(c.Scene)};
        }
    }
    return {nullptr, false};
}

bool CharacterTorsSelect::IfCharacterUnlocked(std::string_view objectName) const {
    const std::string name = WithoutClone(objectName);
    for (const Character& c : UnlockedCharacters()) {
        // Compared exactly, letter case included, unlike the board's own lookup of plates. With an
        // empty list each figure counts as locked.
        if (c.Scene == name) {
            engine::Log::Info("Character " + name + " is unlocked.");
            return true;
        }
    }
    engine::Log::Info("Character " + name + " is locked.");
    return false;
}

// Finds a character that is listed but not owned; the result is null both for an unlisted name and
// for an owned character.
const Character* CharacterTorsSelect::GetLockedCharacter(std::string_view objectName) const {
    const std::string name = WithoutClone(objectName);
    for (const Character& c : ListedCharacters()) {
        if (c.Scene != name) continue;
        bool owned = false;
        for (const Character& u : UnlockedCharacters())
            owned = owned || u.Scene == c.Scene;
        if (owned) continue;
        engine::Log::Info("Character " + name + " is locked.");
        return &c;
    }
    engine::Log::Info("Character " + name + " is not unlocked.");
    return nullptr;
}

}  // namespace game

#pragma once
// The carousel on a plate of the character board: figures of characters, one shown at a time, with a
// left and a right button that wrap around. Figures are copies of their templates made the first time
// they show, stripped of what would make them play, and drawn white when the character is owned or
// as a black silhouette with its coin price when it is not. A copy is named after its character's
// Scene (with the copy suffix "(Clone)").

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "player/Character.h"

namespace engine {
class Object;
}

namespace game {

class GuiButton;
class LocalizedText;

class CharacterTorsSelect : public engine::Component {
public:
    // One template per figure.
    std::vector<engine::PrefabRef> torses;
    engine::Ref<GuiButton> left;
    engine::Ref<GuiButton> right;
    engine::Ref<engine::Object> lockedState;
    engine::Ref<engine::Object> unlockedState;
    engine::Ref<engine::Object> textName;
    engine::Ref<engine::Object> textSum;
    // Where the figures stand and how large they are.
    engine::Ref<engine::Object> spriteTransform;
    int currentTorsIndex = 0;
    std::vector<engine::Ref<engine::Object>> objects;
    // Parent of the copies.
    engine::Ref<engine::Object> objectsTemp;

    // The owned characters and the listed ones, shared by every carousel.
    static std::vector<Character>& UnlockedCharacters();
    static std::vector<Character>& ListedCharacters();
    // Reads the owned characters again.
    static void RefrashUnlockedCharacters();
    // Forgets both lists (a new catalogue or save, in tests).
    static void ForgetCharacters();

    void OnStarted() override;

    // The character of the figure shown, and whether it is owned; none when no listed character has
    // that figure.
    std::pair<const Character*, bool> GetSelectedCharacter() const;
    void RefrashCharacterState();
    void EnableComponent();
    void Previous();
    void Next();
    bool IfCharacterUnlocked(std::string_view objectName) const;
    const Character* GetLockedCharacter(std::string_view objectName) const;
    int GetCurrentTorsIndex() const { return currentTorsIndex; }
    engine::Object* CurrentObject() const;

    // A coin price as the plates show it: 999, 1K, 1.5K, 2.5M.
    static std::string PriceText(int price);
    // An object name without the copy suffix.
    static std::string WithoutClone(std::string_view name);

private:
    static bool& unlockedFilled();
};

}  // namespace game

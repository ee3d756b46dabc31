#pragma once
// One mission line: the mission's text, a tick in its box and a bar that strikes the text through,
// in a pending and a completed colour. Lines are copies of the registry's template
// (GuiViews::MissionTextTemplate), made from its recipe. The text is anchored at its left edge; the
// line is centred on CenterOffset.

#include <vector>

#include "engine/scene/Prefab.h"
#include "ui/GuiView.h"
#include "ui/LocalizedText.h"

namespace engine {
class Material;
class Object;
}  // namespace engine

namespace game {

class MissionStatus;
class Strikethrough;

class MissionText : public GuiView {
public:
    static constexpr const char* StrikethroughSequence = "Strikethrough";

    engine::Ref<LocalizedText> Text;
    engine::Ref<engine::TextRenderer> TextRenderer;
    engine::Ref<game::Strikethrough> Strikethrough;
    // Sources of the pending and the completed "_FaceColor".
    std::shared_ptr<engine::Material> PendingMaterial;
    std::shared_ptr<engine::Material> CompletedMaterial;
    engine::Ref<engine::Object> Tick;
    engine::Ref<engine::Object> TickParent;
    float CenterOffset = 1;
    // What a copy of this line is made from.
    engine::PrefabRef Recipe;

    // A new line under parent made from the template's recipe; none without one.
    static MissionText* Copy(const MissionText& source, engine::Object* parent);

    MissionStatus* GetMissionStatus() const { return missionStatus; }
    // The status shown (its text in the pending colour), or none (a blank line).
    void SetMissionStatus(MissionStatus* status);
    void Clear();
    void ShowIncomplete();
    void ShowComplete();
    void ShowCompleteAnimated();
    // Centres the line on CenterOffset for a text of that width (0: the text's own).
    void Center(float size);
    // One left edge and one size for all the lines: the widest text's width, the smallest font size
    // (at most maxFontSize).
    static void CenterAndSize(const std::vector<MissionText*>& missionTexts, float maxFontSize);

private:
    void SetFaceColour(const engine::Material* source);
    // Shown with the tick's box, ticked, struck through and coloured as completed or not.
    void ShowLine(bool completed);
    float TextWidth() const;

    MissionStatus* missionStatus = nullptr;
};

}  // namespace game

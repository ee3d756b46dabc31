/*
 * Draws one mission line and switches it between blank, pending and completed. SetMissionStatus
 * writes the text in the pending colour, so ShowIncomplete, ShowComplete or ShowCompleteAnimated
 * has to follow it, or a completed mission would keep the pending look. CenterAndSize comes last,
 * since it measures the texts already set.
 */
#include "ui/MissionText.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "progression/MissionStatus.h"
#include "ui/Strikethrough.h"

namespace game {

MissionText* MissionText::Copy(const MissionText& source, engine::Object* parent) {
    if (!source.Recipe) return nullptr;
    engine::Object* copy = engine::Instantiate(source.Recipe, parent);
    return copy ? copy->GetComponent<MissionText>() : nullptr;
}

void MissionText::SetFaceColour(const engine::Material* source) {
    engine::TextRenderer* renderer = TextRenderer.Get();
    if (!renderer || !source) return;
    renderer->GetMaterial().SetColor("_FaceColor", source->GetColor("_FaceColor"));
}

void MissionText::SetMissionStatus(MissionStatus* status) {
    if (LocalizedText* text = Text.Get()) {
        if (status) {
            SetFaceColour(PendingMaterial.get());
            text->SetText(status->Text());
        } else {
            text->SetText(" ");
        }
    }
    // Only the pointer is kept, so the mission has to outlive its use here.
    missionStatus = status;
}

void MissionText::Clear() {
    SetMissionStatus(nullptr);
    if (engine::Object* box = TickParent.Get()) box->SetActive(false);
}

// Sets each part both ways, so a line reused for another mission keeps no tick or bar from the
// last one.
void MissionText::ShowLine(bool completed) {
    Show();
    if (engine::Object* box = TickParent.Get()) box->SetActive(true);
    if (engine::Object* tick = Tick.Get()) tick->SetActive(completed);
    if (game::Strikethrough* bar = Strikethrough.Get()) {
        if (completed) {
            bar->Show();
        } else {
            bar->Clear();
        }
    }
    SetFaceColour(completed ? CompletedMaterial.get() : PendingMaterial.get());
}

void MissionText::ShowIncomplete() {
    ShowLine(false);
    // Ends a timeline still playing, which could otherwise go on changing the look just set.
    StopCurrentSequence();
}

void MissionText::ShowComplete() {
    ShowLine(true);
    StopCurrentSequence();
}

void MissionText::ShowCompleteAnimated() {
    // The timeline brings the completed look; the colour is set at once should it have none.
    ShowLine(true);
    if (HasSequence(StrikethroughSequence)) Play(StrikethroughSequence);
}

float MissionText::TextWidth() const {
    const engine::TextRenderer* renderer = TextRenderer.Get();
    return renderer ? renderer->TextBounds().Size().x : 0.0f;
}

void MissionText::Center(float size) {
    if (size == 0) size = TextWidth();
    // The left edge goes half the width left of the offset: offset 1 and width 4 give x = -1, and
    // the text spans -1 to 3.
    Owner().SetLocalPosition({CenterOffset - size / 2, 0, 0});
}

void MissionText::CenterAndSize(const std::vector<MissionText*>& missionTexts, float maxFontSize) {
    float width = 0;
    float font = maxFontSize;
    for (const MissionText* line : missionTexts) {
        if (!line) continue;
        width = std::max(width, line->TextWidth());
        if (const engine::TextRenderer* renderer = line->TextRenderer.Get())
            font = std::min(font, renderer->FontSize());
    }
    // A second pass, since the shared width and font are known only after all lines are measured:
    // at offset 1, widths 4 and 6 put both left edges at 1 - 3 = -2.
    for (MissionText* line : missionTexts) {
        if (!line) continue;
        line->Center(width);
        if (engine::TextRenderer* renderer = line->TextRenderer.Get()) renderer->SetFontSizeMax(font);
    }
}

}  // namespace game

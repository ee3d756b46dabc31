#pragma once
// The title screen: play (which opens the choice of run), the characters, the daily tasks and the
// options. The game input reloads it when a controller comes or goes, depending on whether its play
// button shows.

#include <memory>

#include "ui/GuiButton.h"
#include "ui/GuiView.h"

namespace engine {
class Material;
}

namespace game {

class StartView : public GuiView {
public:
    static constexpr const char* ShowPlayButtonsSequence = "ShowPlayButtons";
    static constexpr const char* HidePlayButtonsSequence = "HidePlayButtons";

    engine::Ref<GuiButton> CharactersButton;
    engine::Ref<GuiButton> PlayButton;
    engine::Ref<GuiButton> SeasonPlayButton;
    engine::Ref<GuiButton> DefaultPlayButton;
    engine::Ref<GuiButton> HideButton;
    engine::Ref<GuiButton> OptionsButton;
    engine::Ref<engine::Object> PlayButtonContainer;
    std::shared_ptr<engine::Material> MaterialEnabled;
    std::shared_ptr<engine::Material> MaterialDisabled;
    float elapsedTime = 0;
    engine::Ref<GuiButton> DailyTasksButton;
    // Opens the fortune wheel.
    engine::Ref<GuiButton> WheelButton;

    void OnStarted() override;
    void Show() override;
    // Plays "Outro", then shows the screen again.
    virtual void Reload();

private:
    void ShowWheel();
};

}  // namespace game

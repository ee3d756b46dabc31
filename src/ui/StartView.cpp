#include "ui/StartView.h"

#include <string>

#include "engine/scene/Object.h"
#include "game/Game.h"
#include "ui/CharacterSelectView.h"
#include "ui/DailyTasksView.h"
#include "ui/Gui.h"
#include "ui/GuiViews.h"
#include "ui/SettingsView.h"
#include "ui/WheelView.h"

namespace game {

namespace {

void StartRun() {
    if (Game::HasInstance()) Game::Instance().StartRunDefault();
}

// A button whose screen does not exist (yet) stays off rather than doing nothing.
void Wire(GuiButton* button, GuiView* target) {
    if (!button) return;
    if (!target) {
        button->Owner().SetActive(false);
        return;
    }
    engine::Ref<GuiView> screen = target;
    button->Click = [screen] {
        if (GuiView* v = screen.Get()) v->ShowAnimated();
    };
}

}  // namespace

void StartView::OnStarted() {
    // The creation step again: the timeline table, the child list and the fitting are rebuilt from
    // what the screen holds now.
    GuiView::OnCreated();
    GuiView::OnStarted();

    GuiViews* views = Gui::Views.Get();
    Wire(CharactersButton.Get(), views ? views->CharacterSelect.Get() : nullptr);
    Wire(DailyTasksButton.Get(), views ? views->DailyTasks.Get() : nullptr);
    Wire(OptionsButton.Get(), views ? views->SettingsView.Get() : nullptr);
    if (GuiButton* b = PlayButton.Get()) b->Click = [this] { PlaySingle(ShowPlayButtonsSequence); };
    if (GuiButton* b = HideButton.Get()) b->Click = [this] { PlaySingle(HidePlayButtonsSequence); };
    if (GuiButton* b = SeasonPlayButton.Get()) b->Click = StartRun;
    if (GuiButton* b = DefaultPlayButton.Get()) b->Click = StartRun;
}

void StartView::Show() {
    if (engine::Object* o = PlayButtonContainer.Get()) o->SetActive(true);
    GuiView::Show();
    if (GuiButton* b = PlayButton.Get(); b && Gui::HasInstance()) Gui::Instance().UpdateFocus(b, true);
}

void StartView::Reload() {
    if (!Visible() || Hiding()) return;
    SetHiding(true);
    SetTouchEnabled(false);
    if (!HasSequence(std::string(OutroSequence))) {
        Hide();
        ShowAnimated();
        return;
    }
    Play(std::string(OutroSequence), [this] {
        Hide();
        ShowAnimated();
    });
}

void StartView::ShowWheel() {
    if (Gui::Views && Gui::Views->WheelView) Gui::Views->WheelView->ShowAnimated();
}

}  // namespace game

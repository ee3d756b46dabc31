#include "ui/StartView.h"

#include <string>

#include "engine/scene/Object.h"
#include "ui/Gui.h"
#include "ui/GuiHost.h"
#include "ui/GuiViews.h"
#include "ui/WheelView.h"

namespace game {

namespace {

void StartRun() {
    GuiHost::Do(&GuiHost::StartRun);
}

// The screen a menu button opens, looked up when needed: screens of their own scenes enter the
// registry when they load.
GuiView* Target(const char* field) {
    return Gui::Views ? Gui::Views->Get(field) : nullptr;
}

void Wire(GuiButton* button, const char* field) {
    if (!button) return;
    button->Click = [field] {
        if (GuiView* v = Target(field)) v->ShowAnimated();
    };
}

// A button whose screen does not exist stays off rather than doing nothing.
void ShowIfTarget(GuiButton* button, const char* field) {
    if (button) button->Owner().SetActive(Target(field) != nullptr);
}

}  // namespace

void StartView::OnStarted() {
    // The creation step again: the timeline table, the child list and the fitting are rebuilt from
    // what the screen holds now.
    GuiView::OnCreated();
    GuiView::OnStarted();

    Wire(CharactersButton.Get(), "CharacterSelect");
    Wire(DailyTasksButton.Get(), "DailyTasks");
    Wire(OptionsButton.Get(), "SettingsView");
    if (GuiButton* b = PlayButton.Get()) b->Click = [this] { PlaySingle(ShowPlayButtonsSequence); };
    if (GuiButton* b = HideButton.Get()) b->Click = [this] { PlaySingle(HidePlayButtonsSequence); };
    if (GuiButton* b = SeasonPlayButton.Get()) b->Click = StartRun;
    if (GuiButton* b = DefaultPlayButton.Get()) b->Click = StartRun;
    if (GuiButton* b = WheelButton.Get()) b->Click = [this] { ShowWheel(); };
}

void StartView::Show() {
    if (engine::Object* o = PlayButtonContainer.Get()) o->SetActive(true);
    GuiView::Show();
    ShowIfTarget(CharactersButton.Get(), "CharacterSelect");
    ShowIfTarget(DailyTasksButton.Get(), "DailyTasks");
    ShowIfTarget(OptionsButton.Get(), "SettingsView");
    ShowIfTarget(WheelButton.Get(), "WheelView");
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

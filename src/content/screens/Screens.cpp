/*
 * Looks up the screen registry on the GUI root and runs the builders one after another, handing
 * each the same root and registry. StartHidden is for a builder to call once its screen is
 * complete: it turns off the direct children and leaves the screen object itself on.
 */
#include "content/screens/Screens.h"

#include "content/screens/DeathScreens.h"
#include "content/screens/MissionScreens.h"
#include "content/screens/SaveMeScreens.h"
#include "content/screens/ScreenBuilders.h"
#include "content/screens/TutorialScreens.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "ui/GuiView.h"
#include "ui/GuiViews.h"

namespace game {

namespace screens {

void StartHidden(engine::Object* view) {
    // Parts added after this call stay visible, so it has to come last.
    for (engine::Object* child : view->Children()) {
        if (!child->GetComponent<engine::Timeline>()) child->SetActive(false);
    }
}

void StartHidden(std::initializer_list<GuiView*> views) {
    for (GuiView* view : views)
        StartHidden(&view->Owner());
}

}  // namespace screens

void BuildScreens(engine::Object* guiRoot) {
    GuiViews* views = guiRoot ? guiRoot->GetComponent<GuiViews>() : nullptr;
    // Covers both a null root and a root without a registry; nothing is built then.
    if (!views) {
        engine::Log::Error("The screens need the GUI root with its screen registry");
        return;
    }
    // In drawing order where depths are equal: the run's screens under the menus, the covers last.
    screens::BuildInRunScreens(guiRoot, *views);
    screens::BuildMenuScreens(guiRoot, *views);
    screens::BuildCharacterScreens(guiRoot, *views);
    screens::BuildSystemScreens(guiRoot, *views);
    screens::BuildServiceScreens(guiRoot, *views);
    BuildSaveMeScreens(guiRoot, *views);
    BuildDeathScreens(guiRoot, *views);
    BuildMissionScreens(guiRoot, *views);
    screens::BuildPromoScreens(guiRoot, *views);
    screens::BuildRateUsScreens(guiRoot, *views);
    BuildTutorialScreens(guiRoot, *views);
}

}  // namespace game

#pragma once
// The screen registry on the GUI root: one field per screen, set by the scene. Every part of the game
// reaches a screen as Gui::Views-><field>. Screens are never created or destroyed while the game runs.

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

// The screens of the registry, one line each in the order of its fields: X(class, field). The
// fields of GuiViews and the registry's name table are both made from it, so a new screen is one
// line here (with its header included in GuiViews.cpp, which the compiler asks for) beside its
// class, its builder and its terms. FPSView is the frame-rate view of the developer tools;
// MissionTextTemplate the mission line that is copied once per mission.
#define QUENLOW_SCREENS(X)                                  \
    X(ItemsView, ItemsView)                                 \
    X(InGameStatsView, InGameStatsView)                     \
    X(LoseView, LoseView)                                   \
    X(FPSView, FPSView)                                     \
    X(WheelView, WheelView)                                 \
    X(SaveMeView, SaveMeView)                               \
    X(StartView, StartView)                                 \
    X(CharacterSelectView, CharacterSelect)                 \
    X(CharacterBuyView, CharacterBuy)                       \
    X(CharacterGetView, CharacterGet)                       \
    X(CharacterDealView, CharacterDeal)                     \
    X(CharacterDealMessageView, CharacterDealMessage)       \
    X(MissionsView, MissionsView)                           \
    X(LoseMissionsView, LoseMissionsView)                   \
    X(StoreProcessingView, StoreProcessing)                 \
    X(InGameStoreItemView, InGameStoreItemView)             \
    X(GuiView, TutorialView)                                \
    X(ComboView, ComboView)                                 \
    X(ItemGetView, ItemGet)                                 \
    X(BuySaveMePackView, BuySaveMePackView)                 \
    X(PauseButtonView, PauseButtonView)                     \
    X(PauseView, PauseView)                                 \
    X(SettingsView, SettingsView)                           \
    X(InGameMissionCompleteView, InGameMissionCompleteView) \
    X(MissionText, MissionTextTemplate)                     \
    X(CharacterFreeView, CharacterFree)                     \
    X(GameCenterDisabledView, GameCenterDisabled)           \
    X(ConfirmResetView, ConfirmReset)                       \
    X(CutsceneFrame, CutsceneFrame)                         \
    X(RateUsView, RateUs)                                   \
    X(ThankYouView, ThankYou)                               \
    X(GuiView, LoadingView)                                 \
    X(ConfirmExitView, ConfirmExit)                         \
    X(Splash, Splash)                                       \
    X(DailyTasksView, DailyTasks)                           \
    X(PromocodeView, PromocodeUI)                           \
    X(WarningDialog, WarningDialog)                         \
    X(ConsentErrorView, ConsentError)

namespace game {

#define QUENLOW_DECLARE_SCREEN(Class, Member) class Class;
QUENLOW_SCREENS(QUENLOW_DECLARE_SCREEN)
#undef QUENLOW_DECLARE_SCREEN

class GuiViews : public engine::Component {
public:
#define QUENLOW_SCREEN_FIELD(Class, Member) engine::Ref<game::Class> Member;
    QUENLOW_SCREENS(QUENLOW_SCREEN_FIELD)
#undef QUENLOW_SCREEN_FIELD
    // The root of every view.
    engine::Ref<engine::Object> All;

    // The names of the screen fields, in declaration order (All is not a screen).
    static const std::vector<std::string_view>& FieldNames();
    bool Has(std::string_view field) const;
    // The screen in that field, or none (also for an unknown name).
    GuiView* Get(std::string_view field) const;
    // Sets the field of that name. False, with an error, for an unknown name or a view of another type.
    bool Assign(std::string_view field, GuiView* view);
};

}  // namespace game

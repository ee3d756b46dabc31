#pragma once
// The screen registry on the GUI root: one field per screen, set by the scene. Every part of the game
// reaches a screen as Gui::Views-><field>. Screens are never created or destroyed while the game runs.

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

class GuiView;
class ItemsView;
class InGameStatsView;
class LoseView;
class WheelView;
class SaveMeView;
class StartView;
class CharacterSelectView;
class CharacterBuyView;
class CharacterGetView;
class CharacterDealView;
class CharacterDealMessageView;
class MissionsView;
class LoseMissionsView;
class StoreProcessingView;
class InGameStoreItemView;
class ComboView;
class ItemGetView;
class BuySaveMePackView;
class PauseButtonView;
class PauseView;
class SettingsView;
class InGameMissionCompleteView;
class MissionText;
class CharacterFreeView;
class GameCenterDisabledView;
class ConfirmResetView;
class CutsceneFrame;
class RateUsView;
class ThankYouView;
class ConfirmExitView;
class Splash;
class DailyTasksView;
class PromocodeView;
class WarningDialog;

class GuiViews : public engine::Component {
public:
    engine::Ref<game::ItemsView> ItemsView;
    engine::Ref<game::InGameStatsView> InGameStatsView;
    engine::Ref<game::LoseView> LoseView;
    engine::Ref<GuiView> FPSView;  // the frame-rate view of the developer tools
    engine::Ref<game::WheelView> WheelView;
    engine::Ref<game::SaveMeView> SaveMeView;
    engine::Ref<game::StartView> StartView;
    engine::Ref<CharacterSelectView> CharacterSelect;
    engine::Ref<CharacterBuyView> CharacterBuy;
    engine::Ref<CharacterGetView> CharacterGet;
    engine::Ref<CharacterDealView> CharacterDeal;
    engine::Ref<CharacterDealMessageView> CharacterDealMessage;
    engine::Ref<game::MissionsView> MissionsView;
    engine::Ref<game::LoseMissionsView> LoseMissionsView;
    engine::Ref<StoreProcessingView> StoreProcessing;
    engine::Ref<game::InGameStoreItemView> InGameStoreItemView;
    engine::Ref<GuiView> TutorialView;
    engine::Ref<game::ComboView> ComboView;
    engine::Ref<ItemGetView> ItemGet;
    engine::Ref<game::BuySaveMePackView> BuySaveMePackView;
    engine::Ref<game::PauseButtonView> PauseButtonView;
    engine::Ref<game::PauseView> PauseView;
    engine::Ref<game::SettingsView> SettingsView;
    engine::Ref<game::InGameMissionCompleteView> InGameMissionCompleteView;
    engine::Ref<MissionText> MissionTextTemplate;  // copied once per mission line
    engine::Ref<CharacterFreeView> CharacterFree;
    engine::Ref<GameCenterDisabledView> GameCenterDisabled;
    engine::Ref<ConfirmResetView> ConfirmReset;
    engine::Ref<game::CutsceneFrame> CutsceneFrame;
    engine::Ref<RateUsView> RateUs;
    engine::Ref<ThankYouView> ThankYou;
    engine::Ref<GuiView> LoadingView;
    engine::Ref<ConfirmExitView> ConfirmExit;
    engine::Ref<game::Splash> Splash;
    engine::Ref<DailyTasksView> DailyTasks;
    engine::Ref<PromocodeView> PromocodeUI;
    engine::Ref<game::WarningDialog> WarningDialog;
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

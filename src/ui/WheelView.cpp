/*
 * Runs one turn of the wheel from opening to reward. OnStarted gathers the templates; each
 * ShowAnimated starts the cooldown, builds fresh slots from them and waits for the spin button.
 * SpinWheel then draws a slot, turns the wheel to it in physics steps, gives the reward and offers
 * the way out. defaultButton follows these stages and decides what a back request presses: the
 * spin button, nothing during the turn, then the restart button.
 */
#include "ui/WheelView.h"

#include <cfenv>
#include <climits>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "engine/text/Localization.h"
#include "game/GameTime.h"
#include "game/GameVars.h"
#include "game/SaveGame.h"
#include "platform/Application.h"
#include "services/ServicesHost.h"
#include "ui/Gui.h"
#include "ui/GuiHost.h"
#include "ui/LocalizedText.h"

namespace game {

namespace {

void Focus(GuiButton* button) {
    if (button && Gui::HasInstance()) Gui::Instance().UpdateFocus(button, true);
}

void Collect(engine::Object* o, std::vector<engine::Ref<WheelViewItem>>& into) {
    // Walks depth first, so items nested at any depth are found. The order matters when two
    // templates share a name: PrepareWheel takes the first.
    for (engine::Object* child : o->Children()) {
        if (auto* item = child->GetComponent<WheelViewItem>()) into.emplace_back(item);
        Collect(child, into);
    }
}

}  // namespace

const std::vector<std::string>& WheelView::SlotItems() {
    // Repeating a name raises its odds, because the draw treats slots equally: with all eight
    // built, Chicken comes up in 4 of 8 spins and each other item in 1 of 8.
    static const std::vector<std::string> items = {"Chicken", "Armor",      "Chicken", "HardBoots",
                                                   "Chicken", "FireWeapon", "Chicken", "BombX3"};
    return items;
}

void WheelView::OnStarted() {
    GuiView::OnStarted();
    // The templates are collected before any slot is built. PrepareWheel places its copies under
    // the templates' own parent, so collecting afterwards would take copies for templates.
    templateItems.clear();
    if (engine::Object* items = ItemsParent.Get()) Collect(items, templateItems);
    for (const auto& t : templateItems) {
        if (WheelViewItem* item = t.Get()) item->Owner().SetActive(false);
    }
    currentItems.clear();
    currentItems.reserve(templateItems.size());
    if (GuiButton* b = RestartButton.Get()) {
        b->Click = [this] {
            HideAnimated();
            GuiHost::Do(&GuiHost::StartRun);
        };
    }
}

void WheelView::ShowAnimated() {
    GuiView::ShowAnimated();
    SaveGame& save = SaveGame::Instance();
    // The cooldown starts at the showing, not at the spin, and is saved at once, so leaving
    // without spinning still uses up the turn.
    save.SetNextLuckyTime(engine::DateTime::Now() + GameVars::LuckyTimeCooldown);
    save.Save();
    defaultButton = SpinButton.Get();
    Focus(SpinButton.Get());
    if (engine::Animator* animator = WheelAnimator.Get()) animator->SetTrigger("start");
    if (engine::Object* buttons = Buttons.Get()) buttons->SetActive(false);
    PrepareWheel();
    if (engine::AudioSource* loop = Loop.Get()) loop->Play();
    if (GuiButton* spin = SpinButton.Get()) {
        spin->Owner().SetActive(true);
        spin->Click = [this] { StartSpin(); };
    }
    if (LocalizedText* t = TitleText.Get()) t->SetText("");
    if (LocalizedText* t = DescriptionText.Get()) t->SetText("");
    chosen.Reset();
    if (currentItems.empty()) {
        // Nothing to win: no spin, only the way out.
        if (GuiButton* spin = SpinButton.Get()) spin->Owner().SetActive(false);
        OfferClose();
        return;
    }
    StopRoutine(idleRoutine);
    idleRoutine = StartRoutine(IdleRoutine());
}

void WheelView::PrepareWheel() {
    for (const auto& slot : currentItems) {
        if (WheelViewItem* item = slot.Get()) engine::Destroy(&item->Owner());
    }
    currentItems.clear();
    const std::vector<std::string>& slots = SlotItems();
    for (size_t i = 0; i < slots.size(); ++i) {
        WheelViewItem* found = nullptr;
        for (const auto& t : templateItems) {
            if (t && t->NextRunItem == slots[i]) {
                found = t.Get();
                break;
            }
        }
        if (!found || !found->Recipe) {
            engine::Log::Error("Can't find template for " + slots[i]);
            continue;
        }
        engine::Object* copy = engine::Instantiate(found->Recipe, found->Owner().Parent());
        auto* item = copy ? copy->GetComponent<WheelViewItem>() : nullptr;
        if (!item) {
            engine::Log::Error("Can't find template for " + slots[i]);
            if (copy) engine::Destroy(copy);
            continue;
        }
        copy->SetActive(true);
        item->TurnOff();
        // The angle follows the slot number, not the number of slots built, so a skipped slot
        // leaves a gap: without slot 2, slot 3 still stands at 135 degrees although it is
        // currentItems[2].
        copy->SetLocalRotation(engine::Quaternion::AngleAxis(45.0f * static_cast<float>(i), Forward));
        currentItems.emplace_back(item);
    }
}

engine::Routine WheelView::IdleRoutine() {
    co_await engine::WaitForSeconds(3);
    Play("Idle");
}

void WheelView::StartSpin() {
    // With no default button, a back request during the turn finds nothing to press.
    defaultButton.Reset();
    if (GuiButton* spin = SpinButton.Get()) spin->Owner().SetActive(false);
    StartRoutine(SpinWheel());
}

float WheelView::EndAngle(const WheelViewItem& slot) const {
    engine::Vector3 d = engine::Vector3::Zero();
    // The marker's direction is taken as the wheel stands now, so this must run before the turn
    // begins. A marker pointing right is 90 degrees from the top and has to travel clockwise
    // through the other 270; one on the left needs just its own angle.
    if (const engine::Object* up = slot.Up.Get()) d = slot.Owner().TransformDirection(up->LocalPosition());
    const float a = engine::Vector3::Angle({d.x, d.y, 0}, {0, 1, 0});
    const float angle = d.x > 0 ? 360 - a : a;
    // nearbyint obeys the current rounding mode, so the mode is set first. The defaults give 200 x
    // 8 / 360 = 4.44, hence 4 whole turns; a marker pointing right then ends at 270 + 1440 = 1710
    // degrees.
    std::fesetround(FE_TONEAREST);
    const float turns = std::nearbyint(StartSpeed * SpinTime / 360.0f);
    return angle + 360 * turns;
}

engine::Routine WheelView::SpinWheel() {
    // The pending idle has to be stopped, or a quick spin would see it start in the middle of the
    // turn, 3 seconds after the showing.
    StopRoutine(idleRoutine);
    if (IsPlayingSequence("Idle")) StopCurrentSequence();
    if (HasSequence("Tap")) PlaySingle("Tap");

    const float start = engine::Time::FixedTime();
    engine::Object* wheel = Wheel.Get();
    const engine::Quaternion startRotation = wheel ? wheel->LocalRotation() : engine::Quaternion::Identity();
    GuiHost::Do(&GuiHost::ResetFadeTime);

    const double ms = engine::Time::RealtimeSinceStartup() * 1000.0;
    // Converting a double beyond the int range is undefined, so from about 24.8 days of running
    // time the seed falls back to a fixed value.
    engine::Random::InitState(std::isfinite(ms) && ms < INT_MAX ? static_cast<int>(ms) : INT_MIN);
    if (currentItems.empty()) co_return;
    const int index = engine::Random::Range(0, static_cast<int>(currentItems.size()));
    WheelViewItem* item = currentItems[static_cast<size_t>(index)].Get();
    if (!item) co_return;
    chosen = item;
    if (platform::Application::Platform() == platform::RuntimePlatform::Editor)
        engine::Log::Info("ChosenItem " + std::to_string(index) + " " + item->Owner().Name());
    const float endAngle = EndAngle(*item);

    if (engine::AudioSource* loop = Loop.Get()) loop->Stop();
    if (engine::AudioSource* spin = Spin.Get()) spin->Play();

    while (engine::Time::FixedTime() - start < SpinTime) {
        // t runs from -1 to 0, so t cubed plus 1 rises from 0 to 1, fast at first and flattening
        // out: halfway, at t = -0.5, the wheel has already covered 0.875 of its angle.
        const float t = (engine::Time::FixedTime() - start) / SpinTime - 1;
        if (engine::Object* w = Wheel.Get())
            w->SetLocalRotation(startRotation *
                                engine::Quaternion::AngleAxis(endAngle * (t * t * t + 1), Forward));
        co_await engine::NextPhysicsStep{};
    }
    // The last step inside the loop falls short of the full time, so the exact end angle is set
    // here.
    if (engine::Object* w = Wheel.Get())
        w->SetLocalRotation(startRotation * engine::Quaternion::AngleAxis(endAngle, Forward));

    // The slot can vanish during the turn, for instance when the wheel is shown again and rebuilds
    // its slots; then no reward is given.
    if (!chosen) co_return;
    const std::string name = chosen->NextRunItem;
    if (LocalizedText* t = TitleText.Get())
        t->SetText(engine::Localization::Instance().GetTranslation("Item" + name + "Name"));
    if (LocalizedText* t = DescriptionText.Get())
        t->SetText(engine::Localization::Instance().GetTranslation("Item" + name + "Description"));
    chosen->TurnOn();
    chosen->Activate();
    OfferClose();
    if (HasSequence("Reward")) Play("Reward");
    if (const auto& ads = ServicesHost::Instance().Ads.ShowOrPassAdsIfCan) ads();
}

void WheelView::OfferClose() {
    defaultButton = RestartButton.Get();
    Focus(RestartButton.Get());
    if (engine::Object* buttons = Buttons.Get()) buttons->SetActive(true);
}

bool WheelView::OnMenuButton() {
    GuiButton* button = defaultButton.Get();
    // The Hiding test keeps a repeated back request from starting the run again while the wheel
    // closes. The result is true even when nothing was pressed.
    if (button && button->Click && Visible() && !Hiding()) button->Click();
    return true;
}

}  // namespace game

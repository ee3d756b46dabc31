/*
 * Lets the screen fields of the registry be found, read and set by name. The screen list macro is
 * expanded into a table that pairs a field's name with two function pointers made from templates
 * for that exact member, so fields of different classes can be handled through plain GuiView
 * pointers. Lookups search this table in order, and Assign adds the type check and the error log
 * on top.
 */
#include "ui/GuiViews.h"

#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Object.h"
#include "ui/BuySaveMePackView.h"
#include "ui/CharacterBuyView.h"
#include "ui/CharacterDealMessageView.h"
#include "ui/CharacterDealView.h"
#include "ui/CharacterFreeView.h"
#include "ui/CharacterGetView.h"
#include "ui/CharacterSelectView.h"
#include "ui/ComboView.h"
#include "ui/ConfirmExitView.h"
#include "ui/ConfirmResetView.h"
#include "ui/ConsentErrorView.h"
#include "ui/CutsceneFrame.h"
#include "ui/DailyTasksView.h"
#include "ui/FPSView.h"
#include "ui/GameCenterDisabledView.h"
#include "ui/GuiView.h"
#include "ui/InGameMissionCompleteView.h"
#include "ui/InGameStatsView.h"
#include "ui/InGameStoreItemView.h"
#include "ui/ItemGetView.h"
#include "ui/ItemsView.h"
#include "ui/LoseMissionsView.h"
#include "ui/LoseView.h"
#include "ui/MissionText.h"
#include "ui/MissionsView.h"
#include "ui/PauseButtonView.h"
#include "ui/PauseView.h"
#include "ui/PromocodeView.h"
#include "ui/RateUsView.h"
#include "ui/SaveMeView.h"
#include "ui/SettingsView.h"
#include "ui/Splash.h"
#include "ui/StartView.h"
#include "ui/StoreProcessingView.h"
#include "ui/ThankYouView.h"
#include "ui/WarningDialog.h"
#include "ui/WheelView.h"

namespace game {

namespace {

// Declared without a body, so a registry member that is not an engine::Ref stops the build instead
// of giving a wrong type.
template <typename R>
struct RefTarget;
template <typename T>
struct RefTarget<engine::Ref<T>> {
    using Type = T;
};

// Goes from a member pointer to the screen class: &GuiViews::LoseView gives Ref<LoseView>, then
// LoseView. The expression is never evaluated, so no registry object is needed.
template <auto Member>
using FieldType = typename RefTarget<std::remove_cvref_t<decltype(std::declval<GuiViews&>().*Member)>>::Type;

template <auto Member>
bool AssignField(GuiViews& views, GuiView* view) {
    // Casting null yields null, so a null view passes the test below and clears the field. A real
    // view of another class is refused before the field is touched, which keeps its old value.
    auto* typed = dynamic_cast<FieldType<Member>*>(view);
    if (view && !typed) return false;
    views.*Member = typed;
    return true;
}

template <auto Member>
GuiView* GetField(const GuiViews& views) {
    return (views.*Member).Get();
}

struct Field {
    std::string_view name;
    std::string typeName;
    bool (*assign)(GuiViews&, GuiView*);
    GuiView* (*get)(const GuiViews&);
};

#define QUENLOW_SCREEN_ENTRY(Class, Member)                                                      \
    {#Member, engine::TypeName<FieldType<&GuiViews::Member>>(), &AssignField<&GuiViews::Member>, \
     &GetField<&GuiViews::Member>},

// Fixed, so that a scene name can only ever reach a screen field.
const std::vector<Field>& Fields() {
    // Built on the first call and kept until the program ends, so the pointers returned by
    // FindField stay valid.
    static const std::vector<Field> fields{QUENLOW_SCREENS(QUENLOW_SCREEN_ENTRY)};
    return fields;
}

#undef QUENLOW_SCREEN_ENTRY

const Field* FindField(std::string_view name) {
    for (const Field& f : Fields()) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

}  // namespace

const std::vector<std::string_view>& GuiViews::FieldNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Field& f : Fields())
            out.push_back(f.name);
        return out;
    }();
    return names;
}

bool GuiViews::Has(std::string_view field) const {
    return FindField(field) != nullptr;
}

// Null means either an unknown name or an empty field; Has tells the two apart.
GuiView* GuiViews::Get(std::string_view field) const {
    const Field* f = FindField(field);
    return f ? f->get(*this) : nullptr;
}

bool GuiViews::Assign(std::string_view field, GuiView* view) {
    const Field* f = FindField(field);
    if (!f) {
        engine::Log::Error("The screen registry has no field " + std::string(field), &Owner());
        return false;
    }
    if (!f->assign(*this, view)) {
        engine::Log::Error("The screen registry field " + std::string(field) + " takes a " + f->typeName +
                               ", not " + (view ? view->Owner().Name() : std::string()),
                           &Owner());
        return false;
    }
    return true;
}

}  // namespace game

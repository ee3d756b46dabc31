/*
 * Builds the promo code screen: a dialog with a hint, a code field with its redeem button, a
 * message for when codes are unavailable, and a way back. BuildPromoScreens creates it, registers
 * it and then hides it. The field component gets the text, measuring text, placeholder and caret
 * it works with, all laid out from the same left edge.
 */
#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "ui/CodeEntryField.h"
#include "ui/GuiViews.h"
#include "ui/PromocodeView.h"

namespace game::screens {

namespace {

using engine::TextAnchor;

// Over the daily tasks screen that opens it, under the dialogs.
constexpr int PromoDepth = depth::Settings + 1;
constexpr float FieldWidth = 4.2f;
constexpr float FieldHeight = 0.9f;
constexpr float CodeSize = 4.4f;
// Where the code starts, inside the field's left edge.
constexpr float CodeLeft = -FieldWidth / 2 + 0.25f;

CodeEntryField* BuildField(Object* parent) {
    Object* o = Make("CodeField", parent);
    Sprite(o, "Back", {},
           {Shape::RoundedRect({0, 0}, {FieldWidth, FieldHeight}, 0.16f, palette::ShaftDeep)
                .WithOutline(palette::PanelEdge, 0.04f)});
    auto* field = o->AddComponent<CodeEntryField>();
    field->FontSize = CodeSize;
    // Takes 0.25 off either side: the code runs from CodeLeft at -1.85 to 1.85 inside a field of
    // 4.2.
    field->Width = FieldWidth - 0.5f;
    const TextStyle code{CodeSize, palette::Text, true, TextAnchor::MiddleLeft};
    engine::TextRenderer* text = Caption(o, "Code", {CodeLeft, 0}, code, "");
    // Typed characters must appear as they are; with rich text on, something like "<b>" would be
    // read as markup.
    text->SetRichText(false);
    field->Text = text;
    // A twin of the visible text with the same style and rich text setting, so that widths taken
    // from it fit the code. It is disabled and never drawn. A change to one has to be made to the
    // other.
    engine::TextRenderer* measure = Caption(o, "Measure", {CodeLeft, 0}, code, "");
    measure->SetRichText(false);
    measure->SetEnabled(false);
    field->Measure = measure;
    field->Placeholder =
        &Label(o, "Placeholder", {CodeLeft + 0.1f, 0},
               {3.8f, palette::TextDim, false, TextAnchor::MiddleLeft}, "PromoCodePlaceholder")
             ->Owner();
    // The rectangle spans 0 to 0.06 from the caret's origin, so its left edge lies exactly at the
    // x it is given. The placeholder starts 0.1 in, which keeps it clear of a caret at the start.
    field->Caret =
        &Sprite(o, "Caret", {CodeLeft, 0}, {Shape::Rect({0.03f, 0}, {0.06f, 0.56f}, palette::Coin)})->Owner();
    return field;
}

PromocodeView* BuildPromocode(Object* root) {
    auto* view = AddScreen<PromocodeView>(root, "PromocodeUI", PromoDepth);
    Object* o = &view->Owner();
    // The daily tasks' size, so that it covers the screen it opens from.
    Dialog dialog = AddDialog(o, {4.8f, 6.6f}, 0);
    Object* panel = dialog.Panel;
    Label(panel, "Title", {0, 2.65f}, {6, palette::TextGold, true, TextAnchor::MiddleCenter, {4.2f, 0.75f}},
          "PromoCode");
    view->GooglePlayText =
        &Label(panel, "GooglePlayText", {0, 1.7f},
               {3.2f, palette::TextDim, false, TextAnchor::MiddleCenter, {4.2f, 0.9f}, true}, "PromoCodeHint")
             ->Owner();

    // Groups the field and the button so that one switch shows or hides both. The unavailable
    // message covers the same part of the panel, so the two are alternatives.
    Object* entry = Make("Entry", panel, {0, 0.3f});
    view->Entry = entry;
    view->CodeField = BuildField(entry);
    view->RedeemButton = AddButton(entry, "RedeemButton", {0, -1.1f}, {2.6f, 0.8f}, ButtonStyle::Primary,
                                   "PromoCodeRedeem", 4);
    view->Unavailable = &Label(panel, "Unavailable", {0, -0.2f},
                               {3.6f, palette::Text, false, TextAnchor::MiddleCenter, {4.2f, 1.4f}, true},
                               "PromoCodeUnavailable")
                             ->Owner();

    view->Back = AddButton(panel, "Back", {0, -2.35f}, {1.9f, 0.8f}, ButtonStyle::Secondary, "Back", 4);
    return view;
}

}  // namespace

void BuildPromoScreens(engine::Object* guiRoot, GuiViews& views) {
    views.PromocodeUI = BuildPromocode(guiRoot);
    // Runs after the assignment, since it takes the view from the registry.
    StartHidden({views.PromocodeUI.Get()});
}

}  // namespace game::screens

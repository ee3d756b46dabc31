/*
 * Puts one purchase question at a time: Ask keeps the callback and fills in the texts, and both
 * buttons and the back request go through Answer, which hides the sheet before it passes the
 * choice on.
 */
#include "ui/StandInStoreView.h"

#include "engine/render/TextRenderer.h"

namespace game {

void StandInStoreView::OnStarted() {
    StandInView::OnStarted();
    if (DialogButton* b = BuyButton.Get()) b->Click = [this] { Answer(true); };
    if (DialogButton* b = CancelButton.Get()) b->Click = [this] { Answer(false); };
}

void StandInStoreView::Ask(const platform::StoreSheet& sheet, std::function<void(bool)> done) {
    if (auto earlier = std::move(pending)) earlier(false);
    pending = std::move(done);
    if (engine::TextRenderer* title = TitleText.Get())
        title->SetText(sheet.Title.empty() ? sheet.ProductId : sheet.Title);
    if (engine::TextRenderer* price = PriceText.Get()) price->SetText(sheet.Price);
    Show();
}

void StandInStoreView::Answer(bool buy) {
    // A click that arrives once the sheet is down stops here, so it cannot answer again.
    if (!Visible()) return;
    Hide();
    if (auto done = std::move(pending)) done(buy);
}

bool StandInStoreView::OnMenuButton() {
    Answer(false);
    return true;
}

}  // namespace game

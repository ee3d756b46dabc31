#pragma once
// The desktop's stand-in for the store's purchase sheet: the product, its price and a buy and a
// cancel button, marked plainly as a stand-in that takes no money. It stands above the GUI's
// dispatch and keeps every touch while it is up, as the other stand-in screens do.

#include <functional>
#include <string>

#include "platform/StandInScreens.h"
#include "ui/StandInScreensView.h"
#include "ui/WarningDialog.h"

namespace engine {
class TextRenderer;
}

namespace game {

class StandInStoreView : public StandInView {
public:
    engine::Ref<DialogButton> BuyButton;
    engine::Ref<DialogButton> CancelButton;
    engine::Ref<engine::TextRenderer> TitleText;
    engine::Ref<engine::TextRenderer> PriceText;

    void OnStarted() override;
    // Shows the sheet; done gets the player's answer once (true: buy). A sheet still up is
    // cancelled first.
    void Ask(const platform::StoreSheet& sheet, std::function<void(bool buy)> done);
    // The back request cancels.
    bool OnMenuButton() override;

private:
    void Answer(bool buy);
    std::function<void(bool)> pending;
};

}  // namespace game

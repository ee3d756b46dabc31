#include "ui/SaveMePackButton.h"

#include <sstream>
#include <string>

#include "platform/Application.h"
#include "services/Purchaser.h"

namespace game {

void SaveMePackButton::Setup(const SaveMePack& pack) {
    Pack = pack;
    if (LocalizedText* count = SaveMeCount.Get()) count->SetText(std::to_string(pack.Size));
    if (LocalizedText* price = Price.Get()) {
        if (platform::Application::Platform() == platform::RuntimePlatform::Editor) {
            // The editor has no store: a price made from the pack's price step.
            std::ostringstream text;
            text << '$' << (pack.PriceTier - 0.01);
            price->SetText(text.str());
        } else {
            price->SetText(Purchaser::Instance().ProductPrice(pack.ProductId()));
        }
    }
}

}  // namespace game

#include "ui/SaveMePackButton.h"

#include <string>

#include "services/Purchaser.h"

namespace game {

void SaveMePackButton::Setup(const SaveMePack& pack) {
    Pack = pack;
    if (LocalizedText* count = SaveMeCount.Get()) count->SetText(std::to_string(pack.Size));
    if (LocalizedText* price = Price.Get())
        price->SetText(Purchaser::Instance().ProductPrice(pack.ProductId()));
}

}  // namespace game

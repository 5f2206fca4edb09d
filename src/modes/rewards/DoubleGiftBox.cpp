/*
 * Builds the pair of boxes from one list of currencies. Both boxes get the same list, location and
 * listener, and each picks the amounts that concern it, so either may end up with fewer rewards
 * than the list has entries.
 */
#include "modes/rewards/DoubleGiftBox.h"

namespace Module::Core {

std::shared_ptr<DoubleGiftBox> DoubleGiftBox::Create(const std::vector<Currency>& currencies,
                                                     const std::string& location, std::int32_t carId,
                                                     IRewardPackListener* listener) {
    // Three arguments after the currencies select the car version, four the career version below.
    return Create(GiftBoxPack::CreatePrizeBox(currencies, location, carId, listener),
                  GiftBoxPack::CreatePremiumBox(currencies, location, carId, listener));
}

std::shared_ptr<DoubleGiftBox> DoubleGiftBox::Create(const std::vector<Currency>& currencies,
                                                     const std::string& location, std::int32_t seasonInd,
                                                     std::int32_t eventInd, IRewardPackListener* listener) {
    return Create(GiftBoxPack::CreatePrizeBox(currencies, location, seasonInd, eventInd, listener),
                  GiftBoxPack::CreatePremiumBox(currencies, location, seasonInd, eventInd, listener));
}

} // namespace Module::Core

#pragma once

#include "data/records/Currency.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/RewardPack.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Module::Core {

// Two boxes side by side, of which the player opens one: the regular box, or the premium box after a rewarded
// advert. The rewards and listeners live in the two boxes; the pair's own list and listener stay empty.
class DoubleGiftBox : public RewardPack {
public:
    std::shared_ptr<GiftBoxPack> regular;
    std::shared_ptr<GiftBoxPack> premium;

    DoubleGiftBox() = default;
    DoubleGiftBox(std::shared_ptr<GiftBoxPack> regular, std::shared_ptr<GiftBoxPack> premium)
        : regular(std::move(regular)), premium(std::move(premium)) {}

    // The prize box and the premium box of the currencies, booked on the car, both with the listener.
    static std::shared_ptr<DoubleGiftBox> Create(const std::vector<Currency>& currencies, const std::string& location,
                                                 std::int32_t carId, IRewardPackListener* listener);
    // The same, booked on the career event.
    static std::shared_ptr<DoubleGiftBox> Create(const std::vector<Currency>& currencies, const std::string& location,
                                                 std::int32_t seasonInd, std::int32_t eventInd,
                                                 IRewardPackListener* listener);
    static std::shared_ptr<DoubleGiftBox> Create(std::shared_ptr<GiftBoxPack> regular,
                                                 std::shared_ptr<GiftBoxPack> premium) {
        return std::make_shared<DoubleGiftBox>(std::move(regular), std::move(premium));
    }
};

} // namespace Module::Core

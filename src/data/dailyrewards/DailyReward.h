#pragma once

#include "data/records/ClaimedDailyReward.h"
#include "data/records/Currency.h"
#include "data/records/IAvatar.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Module::DailyRewards {

// One day of the daily-rewards table.
class DailyReward {
public:
    // The day number of the table's author; nothing reads it.
    std::int32_t day = 0;
    DailyRewardType type = DailyRewardType::Currency;
    Currency currencyReward;
    // The prizes of a gift box; their premium amounts are what the box gives in its premium form.
    std::vector<Currency> giftBoxRewards;
    // The catalogue car id of a car reward; 0 = none.
    std::int32_t carReward = 0;
    std::int32_t avatarReward = 0;

    DailyReward() = default;
    // An entry of the amount, or of the gifts, as rewards made now: while a loan of a kind is open, the part withheld
    // to repay it is split off at once.
    DailyReward(DailyRewardType type, const Currency& currency);
    DailyReward(DailyRewardType type, const std::vector<Currency>& gifts);
    // So that a box of one gift written in braces is a box, not an amount.
    DailyReward(DailyRewardType type, std::initializer_list<Currency> gifts)
        : DailyReward(type, std::vector<Currency>(gifts)) {}

    // Adjusts the entry to the player before it is shown: an avatar the player lacks (else 1,000 cash), a car the
    // player lacks (else the standard gift box), credits only while they are for sale and no credits loan is open.
    void CheckCanClaim();
    // Turns the entry into the standard gift box: 10 gold and 2,000 cash, each raised by a video ad's amount in its
    // premium form.
    void CreateGiftBoxRewards();
    // The catalogue avatar of `avatarReward` (0: the catalogue's first); null when there is none.
    std::shared_ptr<const IAvatar> GetAvatarReward() const;

    friend void from_json(const engine::Json& json, DailyReward& reward);
};

} // namespace Module::DailyRewards

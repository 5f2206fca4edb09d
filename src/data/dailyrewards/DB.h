#pragma once

#include "data/dailyrewards/DailyReward.h"
#include "foundation/resources/Resource.h"

#include <cstdint>
#include <vector>

namespace Module::DailyRewards {

// The daily-rewards table: one entry per day, in day order.
class DB : public OstrelLib::ResourceSingleton::Resource<DB> {
public:
    static constexpr const char* assetName = "DB";

    std::vector<DailyReward> rewards;

    // The table as the player is shown it: while a loan is open, credits give way to cash and the amounts are the
    // ones after the loan's share. The day does not change it.
    std::vector<DailyReward> GetRewards(std::int32_t currentDay) const;
    // 1,000 cash.
    static DailyReward CreateDummyReward();
    bool HasCar(std::int32_t id) const;

    bool Deserialize(const engine::Json& data) override;

private:
    // The entry as shown while a loan is open.
    static DailyReward UnderLoan(const DailyReward& reward, std::int32_t loanCredits);
};

} // namespace Module::DailyRewards

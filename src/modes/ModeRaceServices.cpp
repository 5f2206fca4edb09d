#include "modes/ModeRaceServices.h"

#include "modes/career/CareerGameMode.h"
#include "modes/career/CareerSeason.h"

#include "modes/rewards/CurrencyReward.h"
#include "modes/rewards/Rewards.h"

namespace Module::Core {

namespace {

std::shared_ptr<Reward> RewardOf(const std::optional<Currency>& currency, const std::string& location) {
    return currency ? CurrencyReward::Create(*currency, location) : nullptr;
}

} // namespace

bool ModeRaceServices::RewardsExist() {
    return Rewards::Exists();
}

void ModeRaceServices::ClaimRewardsInBackground() {
    Rewards::ClaimInBackground();
}

bool ModeRaceServices::RewardQueued(FundType type, const std::vector<std::string>& locations) {
    return Rewards::Current().Contains(type, locations);
}

void ModeRaceServices::CreatePrizeBox(const std::optional<Currency>& credits, const std::optional<Currency>& gold,
                                      const std::optional<Currency>& cash, const std::string& location) {
    Rewards::CreatePrizeBox(RewardOf(credits, location), RewardOf(gold, location), RewardOf(cash, location));
}

void ModeRaceServices::CreateDoubleGiftBox(const std::vector<Currency>& currencies, const std::string& location,
                                           std::int32_t carId) {
    Rewards::CreateDoubleGiftBox(currencies, location, carId, nullptr);
}

std::optional<std::vector<Cars::CarGroup>> ModeRaceServices::SeasonNextEventsCarGroups(int seasonIndex) {
    const CareerGameMode* career = CareerGameMode::GetInstance();
    const CareerSeason* season = career ? career->GetSeason(seasonIndex) : nullptr;
    if (season == nullptr) {
        return std::nullopt;
    }
    std::optional<std::vector<Cars::CarGroup>> groups = std::vector<Cars::CarGroup>{};
    season->GetNextEventsCarGroups(groups);
    return groups;
}

} // namespace Module::Core

#pragma once

#include "race/services/RaceModeServices.h"

namespace Module::Core {

// The race core's questions to the game modes: pictures, flags and names for the rivals, the saved reward queue
// and the cars' versus series.
class ModeRaceServices : public RaceModeServices {
public:
    std::string AvatarSpriteForLevel(int level) override;
    std::string RandomCountryFlag() override;
    Opponent GenerateOpponent() override;
    std::string DefaultCountryFlag() override;
    bool RewardsExist() override;
    void ClaimRewardsInBackground() override;
    bool RewardQueued(FundType type, const std::vector<std::string>& locations) override;
    void CreatePrizeBox(const std::optional<Currency>& credits, const std::optional<Currency>& gold,
                        const std::optional<Currency>& cash, const std::string& location) override;
    void CreateDoubleGiftBox(const std::vector<Currency>& currencies, const std::string& location,
                             std::int32_t carId) override;
    std::optional<std::vector<Cars::CarGroup>> SeasonNextEventsCarGroups(int seasonIndex) override;
    // The events mode's rotation.
    std::vector<Cars::CarGroup> ActiveEventLayoutCarGroups() override;
    std::optional<EventLayoutStarts> NextEventLayout() override;
    const IVSGame* GetVSGame(const Cars::Car& car) override;
};

} // namespace Module::Core

#pragma once

#include "cars/services/CarModeServices.h"

namespace Module::Core {

// The catalogue cars' questions about their versus series bonus series and events, answered by the
// versus, bonus and events modes.
class ModeCarServices : public CarModeServices {
public:
    std::vector<std::int32_t> VSGameCarIds() override;
    int GetVSGameIndex(std::int32_t carId) override;
    bool IsVSGameCompleted(std::int32_t carId) override;
    bool HasBonusGame(std::int32_t carId) override;
    bool IsBonusGameCompleted(std::int32_t carId) override;
    bool GetActiveForEvents(Cars::CarGroup group, int playerLevel) override;
};

} // namespace Module::Core

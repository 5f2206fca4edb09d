#pragma once

#include "data/services/ServiceSlot.h"

#include <cstdint>

// What the bonus-spin conversion of old saves asks of the game modes. The default answers as modes without races
// would.
class BonusSpinServices : public ServiceSlot<BonusSpinServices> {
public:
    virtual ~BonusSpinServices() = default;

    // The bonus races of the bonus game mode the player has not played yet.
    virtual std::int32_t GetUnplayedBonusRacesNum() { return 0; }
};

#pragma once

#include "data/services/ServiceSlot.h"

#include <cstdint>

// What the bonus-spin conversion of old saves asks of the car catalogue and the game modes. The defaults answer
// as a catalogue without posters and modes without races would.
class BonusSpinServices : public ServiceSlot<BonusSpinServices> {
public:
    virtual ~BonusSpinServices() = default;

    // The poster parts of the car the player has not collected yet.
    virtual std::int32_t GetUncollectedPosterPartsNum(std::int32_t carId) {
        (void)carId;
        return 0;
    }
    virtual bool AreBonusRacesComplete(std::int32_t carId) {
        (void)carId;
        return false;
    }
    virtual bool AreVsRacesComplete(std::int32_t carId) {
        (void)carId;
        return false;
    }
    // The bonus races of the bonus game mode the player has not played yet.
    virtual std::int32_t GetUnplayedBonusRacesNum() { return 0; }
};

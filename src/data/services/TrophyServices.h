#pragma once

#include "data/services/ServiceSlot.h"

#include <cstdint>
#include <optional>

// The fixed slots of the trophy set; the save-data migration turns old cup counters into them.
enum class TrophySlot : std::uint8_t {
    LevelUpTrophySilver = 0,
    CollectorTrophy = 1,
    CarUpgradeTrohpySilver = 2,
    LevelUpTrophyGold = 3,
    DriftCup = 4,
    CarUpgradeTrophyGold = 5,
    VSEventCup = 6,
    ChampionshipCup = 9,
    VSRacesCompleteCup = 10,
    BonusRacesCompleteCup = 11,
};

// A trophy as the player data grants it: its collection id and the most times it can be collected.
struct TrophyInfo {
    std::int32_t id = 0;
    std::int32_t maxCount = 0;
};

// What the player data asks of the trophy set. The default stands for a set without trophies: nothing is offered.
class TrophyServices : public ServiceSlot<TrophyServices> {
public:
    virtual ~TrophyServices() = default;

    // The trophy in the slot; none when the set has no trophy there or it is already complete.
    virtual std::optional<TrophyInfo> GetTrophy(TrophySlot slot) {
        (void)slot;
        return std::nullopt;
    }
};

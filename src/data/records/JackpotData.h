/*
 * Groups spin counters with a list of rewards and a last reward, and names each field once for
 * visitors.
 */
#pragma once

#include "data/records/JackpotReward.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <deque>

// The spin counters of an older version of the game; only the data migration reads and rewrites them.
struct JackpotData {
    // These three are 16 bits wide, unlike the counters below, so a value above 32767 does not
    // fit.
    std::int16_t collectorSpins = 0;
    std::int16_t usedCollectorSpins = 0;
    std::int16_t oldCollectorSpins = 0;
    std::int32_t spinCash = 0;
    std::int32_t spinGold = 0;
    std::int32_t spinCredits = 0;
    std::int32_t spinBonus = 0;
    std::int32_t spinPosters = 0;
    std::int32_t freeSpinCash = 0;
    std::int32_t freeSpinGold = 0;
    std::int32_t freeSpinCredits = 0;
    // Posters come before bonuses here, the reverse of the group above, which matters when the
    // struct is initialised by position.
    std::int32_t freeSpinPosters = 0;
    std::int32_t freeSpinBonuses = 0;
    std::int32_t freeSpinned = 0;
    std::deque<JackpotReward> freeSpinRewards;
    // Until set, this is a Gold reward without values, so Value gives 0 and GetValue(0) gives -1.
    JackpotReward lastReward;

    // A new field has to be added here as well, or visitors will not see it.
    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("collectorSpins", self.collectorSpins);
        visit("usedCollectorSpins", self.usedCollectorSpins);
        visit("oldCollectorSpins", self.oldCollectorSpins);
        visit("spinCash", self.spinCash);
        visit("spinGold", self.spinGold);
        visit("spinCredits", self.spinCredits);
        visit("spinBonus", self.spinBonus);
        visit("spinPosters", self.spinPosters);
        visit("freeSpinCash", self.freeSpinCash);
        visit("freeSpinGold", self.freeSpinGold);
        visit("freeSpinCredits", self.freeSpinCredits);
        visit("freeSpinPosters", self.freeSpinPosters);
        visit("freeSpinBonuses", self.freeSpinBonuses);
        visit("freeSpinned", self.freeSpinned);
        visit("freeSpinRewards", self.freeSpinRewards);
        visit("lastReward", self.lastReward);
    }
    friend void to_json(engine::Json& json, const JackpotData& record);
    friend void from_json(const engine::Json& json, JackpotData& record);
};

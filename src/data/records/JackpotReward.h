#pragma once

#include "data/records/RecordIo.h"

#include <cstdint>
#include <vector>

// The reward kinds of the game modes, used as a bonus-spin prize's kind.
enum class RewardType : std::int32_t { Gold = 0, Credits = 1, Poster = 2, BonusGame = 3, Cash = 4 };

// One bonus-spin prize: an amount for currencies, poster parts for a poster, nothing for a bonus race.
struct JackpotReward {
    RewardType type = RewardType::Gold;
    std::vector<std::int32_t> values;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("type", self.type);
        visit("values", self.values);
    }
    friend void to_json(engine::Json& json, const JackpotReward& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, JackpotReward& record) { RecordIo::Read(json, record); }
};

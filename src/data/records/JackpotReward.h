#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <utility>
#include <vector>

// The reward kinds of the game modes, used as a bonus-spin prize's kind.
enum class RewardType : std::int32_t { Gold = 0, Credits = 1, Poster = 2, BonusGame = 3, Cash = 4 };

// One bonus-spin prize: an amount for currencies, poster parts for a poster, nothing for a bonus race.
struct JackpotReward {
    RewardType type = RewardType::Gold;
    std::vector<std::int32_t> values;

    JackpotReward() = default;
    explicit JackpotReward(RewardType type, std::vector<std::int32_t> values = {})
        : type(type), values(std::move(values)) {}

    JackpotReward& AddValue(std::int32_t value) {
        values.push_back(value);
        return *this;
    }
    bool Compare(RewardType kind) const { return type == kind; }
    // -1 out of range.
    std::int32_t GetValue(int index) const {
        return index >= 0 && index < static_cast<int>(values.size()) ? values[index] : -1;
    }
    // The first value; 0 without one.
    std::int32_t Value() const { return values.empty() ? 0 : values.front(); }
    bool IsCurrency() const {
        return type == RewardType::Gold || type == RewardType::Credits || type == RewardType::Cash;
    }
    bool IsBonusGame() const { return type == RewardType::BonusGame; }

    bool operator==(const JackpotReward& other) const = default;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("type", self.type);
        visit("values", self.values);
    }
    friend void to_json(engine::Json& json, const JackpotReward& record);
    friend void from_json(const engine::Json& json, JackpotReward& record);
};

#pragma once

#include <cstdint>

// A premium plan product of the store catalogue, as the player data reads it.
class IPremiumPlan {
public:
    virtual ~IPremiumPlan() = default;

    // Extra fuel units the tank holds while the plan runs.
    virtual std::int16_t FuelCapacity() const = 0;
};

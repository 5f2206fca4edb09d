#pragma once

#include <cstdint>

// A versus series of the versus mode, as the player data reads it.
class IVSGame {
public:
    virtual ~IVSGame() = default;

    // The car the series belongs to.
    virtual std::int32_t CarId() const = 0;
    // The races of the series; 0 without races.
    virtual int GetRacesNum() const = 0;
};

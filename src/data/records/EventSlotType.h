#pragma once

#include <cstdint>

// The event slots of an event layout.
enum class EventSlotType : std::uint8_t {
    Championship_1 = 0,
    Championship_2 = 1,
    DriftTournament = 2,
    Daily = 3,
    Rallycross_1 = 4,
    Endurance = 5,
    Rallycross_2 = 6,
};

#pragma once

#include "tools/GameRace.h"

// The six-car race the race benchmarks run through the race core: the player's car on the autopilot against five
// rivals, two laps of a rallycross circuit with its joker lap.
inline Module::Cars::GameRaceSetup SixCarRallycross() {
    Module::Cars::GameRaceSetup setup;
    setup.type = Module::Cars::RaceTypeKind::Rallycross;
    setup.track = "DuskholmRallycross";
    setup.laps = 2;
    setup.rivalCarIds = {10001, 700001, 800001, 30001, 600001};
    return setup;
}

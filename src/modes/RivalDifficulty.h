#pragma once

#include "cars/race/Difficulty.h"

namespace Module::Core {

// What the rivals' strength is decided from: the level the race asks for, the player car's upgrade level, and in the
// races against rivals the car's win streak (positive: won in a row, negative: lost in a row) and last difficulty in
// the mode, whether the player is in the career before a completed season and whether a body part is low.
struct DifficultyInputs {
    int requiredCarLevel = -1;
    int upgradeLevel = 0;
    int winStreak = 0;
    Difficulty lastDifficulty = Difficulty::Easy;
    bool careerStart = false;
    bool lowPart = false;
};

// The rivals' difficulty tables: one for the race types without rivals, read by how the car's level lies against the
// race's, and one for the race types with rivals, which also reads the streak and the last difficulty.
class RivalDifficulty {
public:
    static Difficulty Decide(bool rivalMode, const DifficultyInputs& inputs);
};

} // namespace Module::Core

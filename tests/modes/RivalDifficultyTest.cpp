/*
 * Checks RivalDifficulty::Decide against a table whose rows hold a mode flag, the inputs and the
 * difficulty expected. Levels fills the two levels, the streak and the last difficulty, while
 * WithLowPart and AtCareerStart take such inputs by value, set one more flag and hand the copy on,
 * so a row can nest them. A row passes in all its inputs, so rows can be added or moved without
 * touching the others.
 */
#include "modes/RivalDifficulty.h"

#include <gtest/gtest.h>

#include <vector>

using Module::Core::Difficulty;
using Module::Core::DifficultyInputs;
using Module::Core::RivalDifficulty;

namespace {

struct Case {
    const char* what;
    // False in the championship rows, true in the versus rows and in the career start and car 4
    // rows.
    bool rivalMode;
    DifficultyInputs inputs;
    Difficulty expected;
};

// Rows that name no last difficulty run with Easy. It matters at car 4, race 2, streak 0, where
// Hard gives Medium but Medium gives Easy.
DifficultyInputs Levels(int car, int race, int streak = 0, Difficulty last = Difficulty::Easy) {
    DifficultyInputs inputs;
    inputs.upgradeLevel = car;
    inputs.requiredCarLevel = race;
    inputs.winStreak = streak;
    inputs.lastDifficulty = last;
    return inputs;
}

DifficultyInputs WithLowPart(DifficultyInputs inputs) {
    inputs.lowPart = true;
    return inputs;
}

DifficultyInputs AtCareerStart(DifficultyInputs inputs) {
    inputs.careerStart = true;
    return inputs;
}

TEST(RivalDifficultyTest, TheTablesDecideByLevelsStreakAndLastDifficulty) {
    using enum Difficulty;
    // Neighbouring rows mostly change one input, so a failure points at it: at car 3, race 3 a
    // streak of 0 gives Easy and 1 gives Medium, and at streak 5 the low part lifts Medium to
    // Hard.
    const std::vector<Case> cases{
        {"championship, car 2, race 4", false, Levels(2, 4), Imposible},
        {"championship, car 2, race 3", false, Levels(2, 3), Hard},
        {"championship, car 2, race 2", false, Levels(2, 2), Medium},
        {"championship, car 2, race 1", false, Levels(2, 1), Easy},
        {"championship ignores the streak", false, WithLowPart(Levels(2, 2, 9, Hard)), Medium},
        {"versus, car 3, race 3, streak 5, low part", true, WithLowPart(Levels(3, 3, 5)), Hard},
        {"versus, car 3, race 3, streak 5", true, Levels(3, 3, 5), Medium},
        {"versus, car 3, race 3, streak 1", true, Levels(3, 3, 1), Medium},
        {"versus, car 3, race 3, streak 0", true, Levels(3, 3, 0), Easy},
        {"versus, car 0, race 1, streak -2", true, Levels(0, 1, -2), Medium},
        {"versus, car 0, race 1, streak 1", true, Levels(0, 1, 1), Hard},
        {"versus, car 0, race 1, streak 3", true, Levels(0, 1, 3), Imposible},
        {"versus, car 1, race 2, streak 0", true, Levels(1, 2, 0), Hard},
        {"versus, car 1, race 2, streak 1", true, Levels(1, 2, 1), Imposible},
        {"versus, car 0, race 2", true, Levels(0, 2, -9), Imposible},
        {"career start, car 1, race 1, streak 4", true, AtCareerStart(Levels(1, 1, 4)), Easy},
        {"career start, car 1, race 1, streak -3", true, AtCareerStart(Levels(1, 1, -3)), Easy},
        {"after the career start, car 1, race 1, streak 2", true, Levels(1, 1, 2), Medium},
        {"after the career start, car 1, race 1, streak 1", true, Levels(1, 1, 1), Easy},
        {"car 4, race 2, streak 0, last Hard", true, Levels(4, 2, 0, Hard), Medium},
        {"car 4, race 2, streak 0, last Medium", true, Levels(4, 2, 0, Medium), Easy},
        {"car 4, race 2, streak 3", true, Levels(4, 2, 3), Medium},
        {"car 4, race 2, streak 6, low part", true, WithLowPart(Levels(4, 2, 6)), Hard},
    };
    // An expectation that fails doesn't end the loop, so the remaining rows are still checked; the
    // text tells which row it was.
    for (const Case& c : cases) {
        EXPECT_EQ(RivalDifficulty::Decide(c.rivalMode, c.inputs), c.expected) << c.what;
    }
}

} // namespace

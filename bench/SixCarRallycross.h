#pragma once

#include "race/flow/Chapter.h"
#include "race/flow/ChapterVariant.h"
#include "tools/GameRace.h"

#include <algorithm>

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

// The same race in the track's second weather, sunshine, where the scenery casts the sun's shadows.
inline Module::Cars::GameRaceSetup SixCarRallycrossInSunshine() {
    Module::Cars::GameRaceSetup setup = SixCarRallycross();
    setup.editTrack = [](Module::Chapters::Chapter& chapter) {
        std::rotate(chapter.variants.begin(), chapter.variants.begin() + 1, chapter.variants.end());
    };
    return setup;
}

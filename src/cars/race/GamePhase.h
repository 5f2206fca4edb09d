#pragma once

#include <cstdint>

namespace Module::Core {

// The game's phase, owned by the game manager and passed to every phase listener.
enum class Phase : std::int32_t {
    NOT_SET = 0,
    FIRST_LAUNCH = 1,
    MAIN_MENU = 2,
    MODE_CREATED = 3,
    LEVEL_LOADING = 4,
    LEVEL_LOADED = 5,
    COUNT_DOWN = 6,
    START = 7,
    FINISH = 8,
    LOAD_MENU = 9,
    GAME_OVER_REWARDS = 10,
    PREPARE_TUTORIAL = 11,
    TUTORIAL_CINEMATIC_STARTED = 12,
    TUTORIAL_CINEMATIC_COMPLETE = 13,
    CONTROLS_TUTORIAL_START = 14,
    CONTROLS_TUTORIAL_COMPLETE = 15,
    CREATE_PROFILE = 16,
    GAME_ABORTED = 17,
    VS_MAIN = 18,
    PODIUM = 19,
    EVENTS_MENU = 20,
    TUTORIAL_CINEMATIC_SKIP = 21,
};

// The name of a phase as the enum spells it; "UNKNOWN" for a value outside it.
const char* PhaseName(Phase phase);

} // namespace Module::Core

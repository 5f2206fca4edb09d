/*
 * Turns a phase into its name through a table indexed by the phase's number, so the table must
 * keep the enum's order.
 */
#include "cars/race/GamePhase.h"

#include <array>

namespace Module::Core {

const char* PhaseName(Phase phase) {
    // A surplus name fails to compile, but a missing one leaves a null pointer in the last place.
    static constexpr std::array<const char*, 22> names = {
        "NOT_SET",
        "FIRST_LAUNCH",
        "MAIN_MENU",
        "MODE_CREATED",
        "LEVEL_LOADING",
        "LEVEL_LOADED",
        "COUNT_DOWN",
        "START",
        "FINISH",
        "LOAD_MENU",
        "GAME_OVER_REWARDS",
        "PREPARE_TUTORIAL",
        "TUTORIAL_CINEMATIC_STARTED",
        "TUTORIAL_CINEMATIC_COMPLETE",
        "CONTROLS_TUTORIAL_START",
        "CONTROLS_TUTORIAL_COMPLETE",
        "CREATE_PROFILE",
        "GAME_ABORTED",
        "VS_MAIN",
        "PODIUM",
        "EVENTS_MENU",
        "TUTORIAL_CINEMATIC_SKIP",
    };
    // The signed type lets the lower bound reject negative values: 19 gives "PODIUM", while -1 and
    // 22 give "UNKNOWN".
    const auto index = static_cast<std::int32_t>(phase);
    return index >= 0 && index < static_cast<std::int32_t>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                                         : "UNKNOWN";
}

} // namespace Module::Core

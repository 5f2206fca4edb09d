/*
 * Starts versus races for the race core, which sees the resulting mode through RaceModeSeam alone.
 */
#include "modes/ModeFactory.h"

#include "modes/versus/VSGameMode.h"

namespace Module::Core {

RaceModeSeam* ModeFactory::CreateVSMode() {
    // The cast gives the null its type, VSGame*, which a bare nullptr lacks.
    return VSGameMode::Create(static_cast<VSGame*>(nullptr));
}

RaceModeSeam* ModeFactory::CreateVSModeFromPush(const IVSGame& game, const std::string& rivalName) {
    const VSGameMode* mode = VSGameMode::GetInstance();
    // The game is looked up again by car id, so the mode's own VSGame is passed on, or null
    // without a mode.
    return VSGameMode::CreateFromPush(mode ? mode->GetVSGame(game.CarId()) : nullptr, rivalName);
}

} // namespace Module::Core

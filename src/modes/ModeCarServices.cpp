/*
 * Answers questions about a car's versus series, bonus series and events by asking the mode that
 * holds them. Each method fetches the mode's instance anew and falls back to an empty list, -1 or
 * false when there is none, so callers need no check of their own.
 */
#include "modes/ModeCarServices.h"

#include "modes/bonus/BonusGameMode.h"
#include "modes/events/EventsGameMode.h"
#include "modes/versus/VSGameMode.h"

namespace Module::Core {

std::vector<std::int32_t> ModeCarServices::VSGameCarIds() {
    std::vector<std::int32_t> ids;
    if (const VSGameMode* mode = VSGameMode::GetInstance()) {
        // Empty entries are skipped, so an id's position in the result can differ from its game's
        // position in games.
        for (const engine::Ref<VSGame>& game : mode->games) {
            if (game) {
                ids.push_back(game->carId);
            }
        }
    }
    return ids;
}

int ModeCarServices::GetVSGameIndex(std::int32_t carId) {
    const VSGameMode* mode = VSGameMode::GetInstance();
    return mode ? mode->GetVSGameIndex(carId) : -1;
}

bool ModeCarServices::IsVSGameCompleted(std::int32_t carId) {
    const VSGameMode* mode = VSGameMode::GetInstance();
    const VSGame* game = mode ? mode->GetVSGame(carId) : nullptr;
    return game && game->IsCompleted();
}

bool ModeCarServices::HasBonusGame(std::int32_t carId) {
    const BonusGameMode* mode = BonusGameMode::GetInstance();
    return mode && mode->GetBonusGame(carId) != nullptr;
}

bool ModeCarServices::IsBonusGameCompleted(std::int32_t carId) {
    const BonusGameMode* mode = BonusGameMode::GetInstance();
    const BonusGame* game = mode ? mode->GetBonusGame(carId) : nullptr;
    return game && game->IsCompleted();
}

bool ModeCarServices::GetActiveForEvents(Cars::CarGroup group, int playerLevel) {
    const EventsGameMode* mode = EventsGameMode::GetInstance();
    // The qualified name picks the EventLayouts version of the method, even if the events mode
    // declares one of the same name.
    return mode && mode->EventLayouts::GetActiveForEvents(group, playerLevel);
}

} // namespace Module::Core

/*
 * Connects the game modes to the lower subsystems by installing one service object per slot and
 * registering the mode classes under their type names. ModeDB makes its modes from those names, so
 * this has to run before the mode database is first read.
 */
#include "modes/ModesServices.h"

#include "engine/core/StaticState.h"
#include "modes/GameModeClasses.h"
#include "modes/MenuFlags.h"
#include "modes/ModeCarServices.h"
#include "modes/ModeFactory.h"
#include "modes/ModeProgressionServices.h"
#include "modes/ModeRaceServices.h"
#include "modes/ModeTrophyServices.h"
#include "modes/ModeUiServices.h"
#include "modes/bonus/BonusGameMode.h"
#include "modes/career/CareerGameMode.h"
#include "modes/events/EventsGameMode.h"
#include "modes/extra/ProfileCatalogues.h"
#include "modes/free/FreeGameMode.h"
#include "modes/leaderboards/LeaderboardRules.h"
#include "modes/versus/VSGameMode.h"

namespace Module::Core {

void ModesServices::Install() {
    // Each service is a function-local static because its slot is given a bare pointer: the object
    // must outlive this call, and a repeated call installs the same object again.
    static ModeProgressionServices progression;
    ProgressionServices::Install(&progression);
    static ModeTrophyServices trophies;
    TrophyServices::Install(&trophies);
    static ModeUiServices ui;
    UiModeServices::Install(&ui);
    static Extra::ProfileCatalogues catalogues;
    ProfileCatalogueServices::Install(&catalogues);
    static Extra::AvatarCatalogue avatars;
    AvatarServices::Install(&avatars);
    static ModeRaceServices race;
    RaceModeServices::Install(&race);
    static LeaderboardRules leaderboards;
    LeaderboardServices::Install(&leaderboards);
    GameModeClasses::Register<CareerGameMode>(CareerGameMode::TypeName);
    static ModeFactory factory;
    GameModeFactory::Install(&factory);
    static ModeCarServices cars;
    CarModeServices::Install(&cars);
    GameModeClasses::Register<VSGameMode>(VSGameMode::TypeName);
    GameModeClasses::Register<FreeGameMode>(FreeGameMode::TypeName);
    GameModeClasses::Register<EventsGameMode>(EventsGameMode::TypeName);
    GameModeClasses::Register<BonusGameMode>(BonusGameMode::TypeName);
    // The static's initializer runs once, so the reset is added a single time even if Install is
    // called again. Its value is never read.
    [[maybe_unused]] static const bool flagsReset = engine::StaticState::AddReset(MenuFlags::Reset);
}

} // namespace Module::Core

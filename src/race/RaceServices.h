#pragma once

namespace Module::Core {

// Installs every service the race core provides to the subsystems below it: the cars' questions about the racers,
// the game manager and the current game mode.
void InstallRaceServices();

} // namespace Module::Core

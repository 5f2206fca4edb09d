#pragma once

namespace Module::Cars {

// Installs every service the cars provide to the subsystems below them: the player data's car catalogue.
void InstallCarsServices();

} // namespace Module::Cars

#pragma once

namespace Module::UI {

// Installs every service the UI provides to the subsystems below it: the player data's localization and migration
// dialog, and the cars' calls into the menus and overlays.
void InstallUIServices();

} // namespace Module::UI

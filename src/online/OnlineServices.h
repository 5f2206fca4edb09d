#pragma once

namespace Module::Online {

// Installs every service the start-up and online subsystem provides to the subsystems below it: the connection
// checks and the backend's credentials of the foundation, the player data, the UI and the race core.
void InstallOnlineServices();

} // namespace Module::Online

#pragma once

// Installs every service the player data provides to the layers below it: the device's services on the engine's
// and the player's input settings.
void InstallDataServices();

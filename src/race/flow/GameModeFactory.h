#pragma once

#include "data/services/ServiceSlot.h"
#include "race/flow/GameMode.h"

namespace Module::Core {

// How the race core makes a game mode current. The game modes install their implementation; without one there is
// no versus mode: the current mode is ended and none takes its place.
class GameModeFactory : public ServiceSlot<GameModeFactory> {
public:
    virtual ~GameModeFactory() = default;

    // VSGameMode.Create(null): ends the current mode, makes the versus mode current with its first game type and no
    // bound game, prepares the race and returns the mode.
    virtual GameMode* CreateVSMode() {
        GameMode::Delete();
        return nullptr;
    }
};

} // namespace Module::Core

#pragma once

#include "data/services/ServiceSlot.h"
#include "race/flow/RaceModeSeam.h"

#include <string>

class IVSGame;

namespace Module::Core {

// How the race core makes a game mode current. The game modes install their implementation; without one there is
// no versus mode: the current mode is ended and none takes its place.
class GameModeFactory : public ServiceSlot<GameModeFactory> {
public:
    virtual ~GameModeFactory() = default;

    // VSGameMode.Create(null): ends the current mode, makes the versus mode current with its first game type and no
    // bound game, prepares the race and returns the mode.
    virtual RaceModeSeam* CreateVSMode() {
        RaceModeSeam::Delete();
        return nullptr;
    }
    // VSGameMode.CreateFromPush: makes the versus mode current for the game of a tapped challenge against the
    // named rival and spends the race's fuel. The name is outside text (a notification's, already cut to a name's
    // length): whoever shows it shows it literally.
    virtual RaceModeSeam* CreateVSModeFromPush(const IVSGame& game, const std::string& rivalName) {
        (void)game;
        (void)rivalName;
        return nullptr;
    }
};

} // namespace Module::Core

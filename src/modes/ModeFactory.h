#pragma once

#include "race/services/GameModeFactory.h"

namespace Module::Core {

// The race core's way to the versus mode: the tutorial race and a tapped challenge's race.
class ModeFactory : public GameModeFactory {
public:
    RaceModeSeam* CreateVSMode() override;
    RaceModeSeam* CreateVSModeFromPush(const IVSGame& game, const std::string& rivalName) override;
};

} // namespace Module::Core

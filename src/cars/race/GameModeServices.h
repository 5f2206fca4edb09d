#pragma once

#include "cars/controller/FinishStyle.h"
#include "cars/controller/IntroMode.h"
#include "data/services/ServiceSlot.h"

namespace Module::Core {

// What a car asks of the running game mode and its race type. The game modes install their implementation;
// without one there is no current game mode, and each answer is the one the modes give without a race type.
class GameModeServices : public ServiceSlot<GameModeServices> {
public:
    virtual ~GameModeServices() = default;

    // A current game mode exists.
    virtual bool Exists() { return false; }
    // The race clock.
    virtual float LapTimer() { return 0.0f; }
    virtual bool IsTutorial() { return false; }
    virtual bool IsRallycrossGameType() { return false; }
    virtual bool IsDriftType() { return false; }
    virtual bool DriftModuleEnabled() { return true; }
    virtual bool HiSpeedModuleEnabled() { return false; }
    virtual bool TurboModuleEnabled() { return false; }
    virtual bool DriftModuleIsStandart() { return false; }
    // A versus series race.
    virtual bool IsVSMode() { return false; }
    // The current chapter exists and is a loop.
    virtual bool IsLoopChapter() { return false; }
    virtual Cars::IntroMode CarIntroMode() { return Cars::IntroMode::StartLine; }
    virtual Cars::FinishStyle CarFinishStyle() { return Cars::FinishStyle::Drive; }
};

} // namespace Module::Core

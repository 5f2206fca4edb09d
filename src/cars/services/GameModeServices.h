#pragma once

#include "cars/controller/FinishStyle.h"
#include "cars/controller/IntroMode.h"
#include "cars/race/Difficulty.h"
#include "data/services/ServiceSlot.h"

namespace Module::Core {

// What a car asks of the running game mode and its race type. The race core installs its implementation;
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

    // What the racers of the race core ask of the mode.
    // The race type's target laps; 1 without one.
    virtual int TargetLaps() { return 1; }
    virtual Difficulty RaceDifficulty() { return Difficulty::Easy; }
    // The car level the race is balanced for; -1 when none.
    virtual int RequiredCarLevel() { return -1; }
    // The player's car is below the required level.
    virtual bool IsHardRace() { return false; }
    // A versus mode's rank race.
    virtual bool IsRankMatch() { return false; }
    // The current mode is the bonus mode.
    virtual bool IsBonusMode() { return false; }
    // The race type runs its rivals as ghosts.
    virtual bool GhostRivals() { return false; }
    // The mode sends the car to the repair, given the car's repair-required games count; only the career does.
    virtual bool ForceRepair(int repairGamesNum) {
        (void)repairGamesNum;
        return false;
    }
};

} // namespace Module::Core

#pragma once

#include "cars/services/GameModeServices.h"

namespace Module::Core {

class GameType;

// The cars' questions to the running game mode, answered from the current game mode and its race type. The race core
// installs it at boot; without a current mode each answer is the one without a mode.
class GameModeCarServices : public GameModeServices {
public:
    bool Exists() override;
    float LapTimer() override;
    bool IsTutorial() override;
    bool IsRallycrossGameType() override;
    bool IsDriftType() override;
    bool DriftModuleEnabled() override;
    bool HiSpeedModuleEnabled() override;
    bool TurboModuleEnabled() override;
    bool DriftModuleIsStandart() override;
    bool IsVSMode() override;
    bool IsLoopChapter() override;
    Cars::IntroMode CarIntroMode() override;
    Cars::FinishStyle CarFinishStyle() override;
    int TargetLaps() override;
    Difficulty RaceDifficulty() override;
    int RequiredCarLevel() override;
    bool IsHardRace() override;
    bool IsRankMatch() override;
    bool IsBonusMode() override;
    bool ForceRepair(int repairGamesNum) override;
    bool GhostRivals() override;

private:
    static GameType* Type();
};

} // namespace Module::Core

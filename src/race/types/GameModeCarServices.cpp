/*
 * Forwards each question to RaceModeSeam::current, or to the race type that mode holds, at the
 * moment it is asked; nothing is cached here, so the answers follow a change of mode at once. Two
 * things can be absent: the mode, and the race type of a mode that exists. Answers taken from the
 * race type fall back in both cases, the others only without a mode.
 */
#include "race/types/GameModeCarServices.h"

#include "race/flow/ChapterVariant.h"
#include "race/flow/RaceModeSeam.h"
#include "race/types/Drift.h"
#include "race/types/GameType.h"

namespace Module::Core {

// Null stands for both no mode and a mode without a race type, so callers need one test for the
// two cases.
GameType* GameModeCarServices::Type() {
    return RaceModeSeam::current ? RaceModeSeam::current->CurrentGameType() : nullptr;
}

bool GameModeCarServices::Exists() {
    return RaceModeSeam::current != nullptr;
}

float GameModeCarServices::LapTimer() {
    return RaceModeSeam::current ? RaceModeSeam::current->LapTimer() : 0.0f;
}

bool GameModeCarServices::IsTutorial() {
    return RaceModeSeam::current && RaceModeSeam::current->IsTutorial();
}

bool GameModeCarServices::IsRallycrossGameType() {
    return RaceModeSeam::current && RaceModeSeam::current->IsRallycrossGameType();
}

// The cast of a null pointer gives null, so no race type answers false without a test of its own.
bool GameModeCarServices::IsDriftType() {
    return dynamic_cast<const Drift*>(Type()) != nullptr;
}

// The fallback names the base class on purpose: the qualified call skips virtual dispatch, while
// an unqualified one would enter this method again without end. The other fallbacks below work the
// same way.
bool GameModeCarServices::DriftModuleEnabled() {
    const GameType* type = Type();
    return type ? type->driftModuleEnabled : GameModeServices::DriftModuleEnabled();
}

bool GameModeCarServices::HiSpeedModuleEnabled() {
    const GameType* type = Type();
    return type ? type->hiSpeedModuleEnabled : GameModeServices::HiSpeedModuleEnabled();
}

bool GameModeCarServices::TurboModuleEnabled() {
    const GameType* type = Type();
    return type ? type->turboModuleEnabled : GameModeServices::TurboModuleEnabled();
}

bool GameModeCarServices::DriftModuleIsStandart() {
    const GameType* type = Type();
    return type ? type->driftModuleIsStandart : GameModeServices::DriftModuleIsStandart();
}

// Asked of the seam itself and not of the current mode, hence no null test here.
bool GameModeCarServices::IsVSMode() {
    return RaceModeSeam::IsVSMode();
}

bool GameModeCarServices::IsLoopChapter() {
    const Chapters::ChapterVariant* chapter = RaceModeSeam::current ? RaceModeSeam::current->chapter() : nullptr;
    return chapter && chapter->IsLoop();
}

Cars::IntroMode GameModeCarServices::CarIntroMode() {
    const GameType* type = Type();
    return type ? type->introMode : GameModeServices::CarIntroMode();
}

Cars::FinishStyle GameModeCarServices::CarFinishStyle() {
    const GameType* type = Type();
    return type ? type->finishStyle : GameModeServices::CarFinishStyle();
}

// Without a race type the race counts as one lap, the value SetTargetLaps also puts in place of 0.
int GameModeCarServices::TargetLaps() {
    const GameType* type = Type();
    return type ? type->targetLaps : 1;
}

Difficulty GameModeCarServices::RaceDifficulty() {
    return RaceModeSeam::current ? RaceModeSeam::current->RaceDifficulty() : GameModeServices::RaceDifficulty();
}

int GameModeCarServices::RequiredCarLevel() {
    return RaceModeSeam::current ? RaceModeSeam::current->RequiredCarLevel() : -1;
}

bool GameModeCarServices::IsHardRace() {
    return RaceModeSeam::current && RaceModeSeam::current->IsHardRace();
}

bool GameModeCarServices::IsRankMatch() {
    return RaceModeSeam::current && RaceModeSeam::current->IsRankMatch();
}

bool GameModeCarServices::IsBonusMode() {
    return RaceModeSeam::current && RaceModeSeam::current->IsBonusMode();
}

bool GameModeCarServices::ForceRepair(int repairGamesNum) {
    return RaceModeSeam::current && RaceModeSeam::current->ForceRepair(repairGamesNum);
}

bool GameModeCarServices::GhostRivals() {
    const GameType* type = Type();
    return type && type->ghostRivals;
}

} // namespace Module::Core

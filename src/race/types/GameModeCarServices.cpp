#include "race/types/GameModeCarServices.h"

#include "cars/catalogue/Car.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/GameMode.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/Drift.h"
#include "race/types/GameType.h"

namespace Module::Core {

GameType* GameModeCarServices::Type() {
    return GameMode::current ? GameMode::current->CurrentGameType() : nullptr;
}

bool GameModeCarServices::Exists() {
    return GameMode::current != nullptr;
}

float GameModeCarServices::LapTimer() {
    return GameMode::current ? GameMode::current->LapTimer() : 0.0f;
}

bool GameModeCarServices::IsTutorial() {
    return GameMode::current && GameMode::current->IsTutorial();
}

bool GameModeCarServices::IsRallycrossGameType() {
    return GameMode::current && GameMode::current->IsRallycrossGameType();
}

bool GameModeCarServices::IsDriftType() {
    return dynamic_cast<const Drift*>(Type()) != nullptr;
}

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

bool GameModeCarServices::IsVSMode() {
    return GameMode::IsVSMode();
}

bool GameModeCarServices::IsLoopChapter() {
    const Chapters::ChapterVariant* chapter = GameMode::current ? GameMode::current->chapter() : nullptr;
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

int GameModeCarServices::TargetLaps() {
    const GameType* type = Type();
    return type ? type->targetLaps : 1;
}

Difficulty GameModeCarServices::RaceDifficulty() {
    return GameMode::current ? GameMode::current->difficulty() : GameModeServices::RaceDifficulty();
}

int GameModeCarServices::RequiredCarLevel() {
    return GameMode::current ? GameMode::current->requiredCarLevel() : -1;
}

bool GameModeCarServices::IsHardRace() {
    const RacerPlayer* player = RacerPlayer::Existing();
    const Cars::Car* car = player ? player->car : nullptr;
    return car && car->GetUpgradeLevel() < RequiredCarLevel();
}

bool GameModeCarServices::GhostRivals() {
    const GameType* type = Type();
    return type && type->ghostRivals;
}

} // namespace Module::Core

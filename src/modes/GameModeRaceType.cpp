/*
 * Answers questions about the mode run's race type by passing them on to the GameType object. The
 * member functions read CurrentGameType anew on each call, so they follow a change of race type,
 * and they have a fallback for null. The class tests and casts go through TypeAs; the static tests
 * first ask Current for the running mode, which need not be the object at hand.
 */
#include "modes/GameMode.h"
#include "race/racers/RacerRival.h"
#include "race/types/Championship.h"
#include "race/types/Drift.h"
#include "race/types/Endurance.h"
#include "race/types/GameType.h"
#include "race/types/Rallycross.h"
#include "race/types/TimeTrial.h"
#include "race/types/VS.h"

namespace Module::Core {

// dynamic_cast gives null for a null race type as well as for another class, and it also accepts
// classes derived from T. The template is defined here because the cast needs the complete race
// types, which the header just declares; another source file could not use it without a definition
// in view.
template <typename T> T* GameMode::TypeAs() const {
    return dynamic_cast<T*>(CurrentGameType());
}

template <typename T> bool GameMode::CurrentTypeIs() {
    const GameMode* mode = Current();
    return mode != nullptr && mode->TypeAs<T>() != nullptr;
}

const Chapters::ChapterVariant* GameMode::chapter() const {
    const GameType* type = CurrentGameType();
    return type ? type->chapter : nullptr;
}

// Without a race type the variant is dropped, and chapter goes on answering null.
void GameMode::SetChapter(const Chapters::ChapterVariant* variant) {
    if (GameType* type = CurrentGameType()) {
        type->chapter = variant;
    }
}

int GameMode::GameScore() const {
    const GameType* type = CurrentGameType();
    return type ? type->score : 0;
}

std::string GameMode::GetAudioMixer() const {
    const GameType* type = CurrentGameType();
    return type ? type->audioMixer : std::string();
}

std::string GameMode::GetMusic() const {
    const GameType* type = CurrentGameType();
    return type ? type->music : std::string();
}

// Gives the address of the race type's own list, not a copy: changes made through it reach the
// race, and it may change under a caller that destroys racers while looping.
std::vector<Racer*>* GameMode::GetRacers() const {
    GameType* type = CurrentGameType();
    return type ? &type->GetRacers() : nullptr;
}

Cars::IntroMode GameMode::CarIntroMode() const {
    const GameType* type = CurrentGameType();
    // StartLine is not Drive, so in COUNT_DOWN a run without a race type gets the head-start hint
    // if the player has not seen it.
    return type ? type->introMode : Cars::IntroMode::StartLine;
}

Cars::FinishStyle GameMode::CarFinishStyle() const {
    const GameType* type = CurrentGameType();
    return type ? type->finishStyle : Cars::FinishStyle::Drive;
}

Core::CameraFollowStyle GameMode::CameraFollowStyle() const {
    const GameType* type = CurrentGameType();
    return type ? type->cameraFollowStyle : Core::CameraFollowStyle::Rally;
}

bool GameMode::SpeedBasedMotionBlur() const {
    const GameType* type = CurrentGameType();
    return type && type->speedBasedMotionBlur;
}

bool GameMode::DriftModuleEnabled() const {
    const GameType* type = CurrentGameType();
    // Unlike the other modules, drifting is on when there is no race type.
    return !type || type->driftModuleEnabled;
}

bool GameMode::HiSpeedModuleEnabled() const {
    const GameType* type = CurrentGameType();
    return type && type->hiSpeedModuleEnabled;
}

bool GameMode::TurboModuleEnabled() const {
    const GameType* type = CurrentGameType();
    return type && type->turboModuleEnabled;
}

bool GameMode::DriftModuleIsStandart() const {
    const GameType* type = CurrentGameType();
    return type && type->driftModuleIsStandart;
}

float GameMode::TimeLimit() const {
    const GameType* type = CurrentGameType();
    return type ? type->timeoutLimit : 0.0f;
}

bool GameMode::NetRequired() const {
    const GameType* type = CurrentGameType();
    return type && type->netRequired;
}

int GameMode::TargetLaps() const {
    const GameType* type = CurrentGameType();
    return type ? type->targetLaps : 1;
}

bool GameMode::WaitRivalsForFinish() const {
    const GameType* type = CurrentGameType();
    return type && type->waitRivalsForFinish;
}

bool GameMode::ManualRevStartEnabled() const {
    const GameType* type = CurrentGameType();
    return type && type->ManualRevStartEnabled();
}

ManualRevStatus GameMode::GetManualRevStartStatus() const {
    // ManualRevStartEnabled is false without a race type, so the pointer is not null where it is
    // used. While the manual start is off the answer is LowRPM, whatever status the type holds.
    return ManualRevStartEnabled() ? CurrentGameType()->GetManualRevStatus() : ManualRevStatus::LowRPM;
}

void GameMode::SetManualRevStatus(ManualRevStatus status) {
    // Passed on even while the manual start is off, when GetManualRevStartStatus does not show it.
    if (GameType* type = CurrentGameType()) {
        type->SetManualRevStatus(status);
    }
}

bool GameMode::IsHiScore() const {
    GameType* type = CurrentGameType();
    return type && type->IsHiScore();
}

void GameMode::ScoreToString(UIOstrelLabel& label) const {
    if (GameType* type = CurrentGameType()) {
        type->ScoreToString(label);
    }
}

const engine::Prefab* GameMode::GetIngameMenu() const {
    const GameType* type = CurrentGameType();
    return type ? type->GetIngameMenu() : nullptr;
}

const engine::Prefab* GameMode::GetFinishMenu() const {
    const GameType* type = CurrentGameType();
    return type ? type->finishMenu.Get() : nullptr;
}

const Racer* GameMode::VSRival() const {
    const VS* versus = AsVSGameType();
    return versus ? versus->Rival : nullptr;
}

void GameMode::DestroyRival() {
    // Both the class and the rival are checked, since a versus race type may hold no rival.
    if (VS* versus = AsVSGameType(); versus && versus->Rival) {
        versus->Rival->Destroy();
    }
}

bool GameMode::IsDriftType() {
    return CurrentTypeIs<Drift>();
}

bool GameMode::IsTimeTrial() {
    return CurrentTypeIs<TimeTrial>();
}

bool GameMode::IsChampionship() {
    return CurrentTypeIs<Championship>();
}

bool GameMode::IsVS() {
    return CurrentTypeIs<VS>();
}

bool GameMode::IsRX() {
    return CurrentTypeIs<Rallycross>();
}

bool GameMode::IsEndurance() {
    return CurrentTypeIs<Endurance>();
}

bool GameMode::IsPausable() {
    const GameMode* mode = Current();
    if (mode == nullptr) {
        return false;
    }
    const GameType* type = mode->CurrentGameType();
    // The tutorial can be paused even if its race type requires the network; a run without a race
    // type cannot.
    return mode->IsTutorial() || (type && !type->netRequired);
}

bool GameMode::IsChampionshipGameType() const {
    return TypeAs<Championship>() != nullptr;
}

bool GameMode::IsDriftGameType() const {
    return TypeAs<Drift>() != nullptr;
}

bool GameMode::IsTimeTrialGameType() const {
    return TypeAs<TimeTrial>() != nullptr;
}

bool GameMode::IsVSGameType() const {
    return TypeAs<VS>() != nullptr;
}

bool GameMode::IsRallycrossGameType() const {
    return TypeAs<Rallycross>() != nullptr;
}

bool GameMode::IsEnduranceGameType() const {
    return TypeAs<Endurance>() != nullptr;
}

bool GameMode::IsRivalMode() const {
    // Decided by exclusion, so a new race type counts as a rival race until it is named here.
    // SetDifficulty then reads its win data, and FINISH can write it.
    return !IsChampionshipGameType() && !IsDriftGameType() && !IsTimeTrialGameType();
}

bool GameMode::IsTutorial() const {
    // While this is true, FINISH records no win data and no rate-us count, the head-start hint is
    // left out and PrepareInterstitialAd loads nothing.
    const GameType* type = CurrentGameType();
    return type && type->isTutorialGame;
}

// Null when the run has another race type or none, so callers have to check, as VSRival does. The
// same holds for the casts below.
VS* GameMode::AsVSGameType() const {
    return TypeAs<VS>();
}

Rallycross* GameMode::AsRallycrossGameType() const {
    return TypeAs<Rallycross>();
}

Endurance* GameMode::AsEnduranceType() const {
    return TypeAs<Endurance>();
}

Drift* GameMode::AsDriftGameType() const {
    return TypeAs<Drift>();
}

Championship* GameMode::AsChampionshipGameType() const {
    return TypeAs<Championship>();
}

TimeTrial* GameMode::AsTimeTrialGameType() const {
    return TypeAs<TimeTrial>();
}

} // namespace Module::Core

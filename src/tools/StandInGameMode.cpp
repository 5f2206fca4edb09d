#include "tools/StandInGameMode.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/modules/Assists.h"
#include "race/flow/ChapterVariant.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/Drift.h"
#include "race/types/GameType.h"
#include "race/types/RaceTargets.h"
#include "race/types/VS.h"

namespace Module::Cars {

StandInGameMode::StandInGameMode(Core::GameType& type, const Chapters::ChapterVariant& variant)
    : type(type), variant(variant) {
    currentGameTypeSettings.type = &type;
    difficulty = Core::Difficulty::Medium;
    requiredCarLevel = -1;
}

StandInGameMode::~StandInGameMode() = default;

void StandInGameMode::OnCreated() {
    type.OnCreated();
    SetChapter(&variant);
    type.SetTargetLaps(targetLaps);
    type.SetTargetScore(target ? *target : TrackTarget());
    if (!participants.empty()) {
        type.SetRacers(participants);
    }
    // The versus mode's creation: the match presentation puts the racers together.
    if (Core::VS* versus = AsVSGameType()) {
        versus->ShowMatch();
    }
}

int StandInGameMode::TrackTarget() const {
    const Core::RacerPlayer* player = Core::RacerPlayer::Existing();
    const Car* car = player ? player->car : nullptr;
    const int level = car ? car->GetUpgradeLevel() : 0;
    if (AsDriftGameType() != nullptr) {
        return car ? variant.GetBestDriftPts(*car, level) : Chapters::ChapterVariant::FallbackBestDriftPts;
    }
    return variant.GetBestTime(Core::RaceTargets::PlayerSpeedProfile(), level);
}

void StandInGameMode::OnLevelLoading() {
    GameMode::OnLevelLoading();
    type.LevelLoading();
}

void StandInGameMode::OnLevelLoaded() {
    type.LevelLoaded();
}

void StandInGameMode::OnCountDown() {
    type.OnCountDown();
}

void StandInGameMode::OnStart() {
    type.OnStart();
}

void StandInGameMode::FINISH() {
    OnFinish();
    SetGameRewards();
    ShowFinishUI();
}

void StandInGameMode::OnFinish() {
    // The clock runs on through the finish: rivals still driving take their race times from it.
    Core::RacerPlayer& player = Core::RacerPlayer::Current();
    player.GameOver();
    type.OnFinish();
    ++finishes;
    outcome = RaceOutcome{
        type.score, type.xp, type.raceResult, player.totalTime, player.bestLapTime, player.totalDriftPoints};
}

void StandInGameMode::ShowFinishUI() {
    type.OnFinishUI();
}

void StandInGameMode::LOAD_MENU() {
    Core::RacerPlayer::Current().DestroyController();
    type.LoadMenu();
}

void StandInGameMode::GAME_ABORTED() {
    Core::RacerPlayer::Current().DestroyController();
    type.OnGameAborted();
}

void StandInGameMode::OnUpdate(float deltaTime) {
    GameMode::OnUpdate(deltaTime);
    KeepAutopilotSteering();
    type.OnUpdate(deltaTime);
}

void StandInGameMode::KeepAutopilotSteering() {
    // A drift zone takes the autopilot's steering away for the player to drift; here nobody would take it, and the
    // car would leave the road at the zone's first bend.
    const Core::RacerPlayer* player = Core::RacerPlayer::Existing();
    if (CarController* car = player ? player->controller.Get() : nullptr; car && car->inDriftZone) {
        car->assists->ChangeDriftState(false);
    }
}

void StandInGameMode::OnSlowUpdate(float deltaTime) {
    type.OnSlowUpdate(deltaTime);
}

} // namespace Module::Cars

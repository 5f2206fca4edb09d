#include "tools/StandInGameMode.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/controller/Driver.h"
#include "cars/modules/Assists.h"
#include "race/flow/ChapterVariant.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/Drift.h"
#include "race/types/GameType.h"
#include "race/types/RaceTargets.h"
#include "race/types/Rallycross.h"
#include "race/types/VS.h"

namespace Module::Cars {

using Core::Phase;

StandInGameMode::StandInGameMode(Core::GameType& type, const Chapters::ChapterVariant& variant)
    : type(type), variant(variant) {}

StandInGameMode::~StandInGameMode() = default;

bool StandInGameMode::NetRequired() const {
    // A stand-in race never needs the network.
    return false;
}

bool StandInGameMode::IsRallycrossGameType() const {
    return dynamic_cast<const Core::Rallycross*>(&type) != nullptr;
}

void StandInGameMode::SetGamePhase(Phase phase) {
    Core::RacerPlayer& player = Core::RacerPlayer::Current();
    switch (phase) {
    case Phase::MODE_CREATED:
        lapTimer = 0.0f;
        OnCreated();
        break;
    case Phase::LEVEL_LOADING:
        player.ClearResults();
        type.LevelLoading();
        break;
    case Phase::LEVEL_LOADED:
        type.LevelLoaded();
        break;
    case Phase::COUNT_DOWN:
        type.OnCountDown();
        break;
    case Phase::START:
        OnRaceStart();
        break;
    case Phase::FINISH:
        OnRaceFinish();
        break;
    case Phase::LOAD_MENU:
        racing = false;
        player.DestroyController();
        type.LoadMenu();
        break;
    case Phase::GAME_ABORTED:
        racing = false;
        player.DestroyController();
        type.OnGameAborted();
        break;
    default:
        break;
    }
}

void StandInGameMode::OnCreated() {
    type.OnCreated();
    type.chapter = &variant;
    type.SetTargetLaps(targetLaps);
    type.SetTargetScore(target ? *target : TrackTarget());
    if (!participants.empty()) {
        type.SetRacers(participants);
    }
    // The versus mode's creation: the match presentation puts the racers together.
    if (auto* versus = dynamic_cast<Core::VS*>(&type)) {
        versus->ShowMatch();
    }
}

int StandInGameMode::TrackTarget() const {
    const Core::RacerPlayer* player = Core::RacerPlayer::Existing();
    const Car* car = player ? player->car : nullptr;
    const int level = car ? car->GetUpgradeLevel() : 0;
    if (dynamic_cast<const Core::Drift*>(&type) != nullptr) {
        return car ? variant.GetBestDriftPts(*car, level) : Chapters::ChapterVariant::FallbackBestDriftPts;
    }
    return variant.GetBestTime(Core::RaceTargets::PlayerSpeedProfile(), level);
}

void StandInGameMode::OnRaceStart() {
    type.OnStart();
    lapTimer = 0.0f;
    racing = true;
    for (Core::Racer* racer : type.GetRacers()) {
        // The player's car races on the autopilot too: nobody holds the controls.
        racer->SetActive(true, Driver::AutoPilot);
    }
}

void StandInGameMode::OnRaceFinish() {
    // The clock runs on through the finish: rivals still driving take their race times from it.
    Core::RacerPlayer& player = Core::RacerPlayer::Current();
    player.GameOver();
    type.OnFinish();
    ++finishes;
    outcome = RaceOutcome{
        type.score, type.xp, type.raceResult, player.totalTime, player.bestLapTime, player.totalDriftPoints};
    type.OnFinishUI();
}

void StandInGameMode::OnUpdate(float deltaTime) {
    if (racing) {
        lapTimer += deltaTime;
        KeepAutopilotSteering();
    }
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

void StandInGameMode::SetPaused(bool paused, bool smooth, Callback<> onSmoothPauseComplete) {
    for (Core::Racer* racer : type.GetRacers()) {
        racer->SetPaused(paused, smooth, onSmoothPauseComplete);
    }
}

void StandInGameMode::Reset() {
    racing = false;
    type.Reset();
}

} // namespace Module::Cars

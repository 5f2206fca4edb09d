/*
 * Takes one racer through a race: CreateController builds the car from its template, LapTriggered
 * and JokerPathStateChanged turn track triggers into laps, times and events, and GameOver closes
 * the result. The car is reached both through a controller handle and through an ICar pointer with
 * a life record; methods that just forward to it do nothing or return a neutral value when it is
 * gone. ClearResults also wipes target laps, penalty and listeners, so these must be set after
 * SetRacerData or Reset.
 */
#include "race/racers/Racer.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarLivery.h"
#include "cars/controller/CarController.h"
#include "cars/presentation/CarPresentationServices.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/race/SpawnPlace.h"
#include "cars/services/GameModeServices.h"
#include "cars/tracker/WaypointTracker.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/math/Random.h"
#include "race/flow/GameManager.h"
#include "ui/menus/MenuType.h"
#include "ui/sound/UISound.h"

#include <algorithm>
#include <numeric>

namespace Module::Core {

namespace {

// A lap counts from 95% of the distance due. With laps of 1000 the first counts from 950 and the
// second from 1900, so a trigger hit too early adds nothing.
constexpr float LapShare = 0.95f;
// A rival's launch against the player's: the draws above these do better.
constexpr float RivalSuccessAbove = 0.2f;
constexpr float RivalHighRpmAbove = 0.7f;
constexpr float RivalLowRpmAbove = 0.4f;

} // namespace

Racer::Racer() {
    rank = -1;
}

Racer::~Racer() {
    duplicated = false;
    ClearEvents();
}

std::unordered_set<int>& Racer::RacedCars() {
    // Lives for the run; a new boot starts with none.
    static std::unordered_set<int> cars;
    static const bool resetRegistered = engine::StaticState::AddReset([] { cars.clear(); });
    (void)resetRegistered;
    return cars;
}

// Asking has a side effect: carId is inserted, so the first call for car 7 gives false and the
// next true. The player's car goes in beforehand, so a rival in the same car is a duplicate at
// once.
bool Racer::IsDuplicatedCar(int carId) {
    if (const CarRacer* player = CarRacer::player; player && player->car) {
        RacedCars().insert(player->car->id);
    }
    return !RacedCars().insert(carId).second;
}

// Without a life record the pointer is returned unchecked, so a car set without an owner must be
// cleared through SetIcar before it dies.
Cars::ICar* Racer::GetIcar() const {
    return !icarLife || icarLife->alive ? icar : nullptr;
}

void Racer::SetIcar(Cars::ICar* car, const engine::Object* owner) {
    icar = car;
    icarLife = car && owner ? owner->Life() : nullptr;
}

void Racer::SetLivery(const Cars::CarLivery* livery) {
    if (livery) {
        liveryTexture = livery->carTexture;
    }
}

void Racer::SetRacerData(const EventParticipant& participant) {
    ClearResults();
    participantData = participant;
}

// Without a controller isPaused keeps its value and onSmoothPauseComplete is not called.
void Racer::SetPaused(bool paused, bool smooth, Callback<> onSmoothPauseComplete) {
    if (Cars::CarController* car = controller.Get()) {
        isPaused = paused;
        car->SetPaused(paused, smooth, std::move(onSmoothPauseComplete));
    }
}

void Racer::Destroy() {
    DestroyController();
}

void Racer::SetSpawnWaypointInd(int ind) {
    if (Cars::CarController* car = controller.Get(); car && car->WP_Tracker) {
        car->WP_Tracker->SetSpawnWayIndex(ind);
    }
}

void Racer::LapTriggered() {
    if (!GameModeServices::Current().IsLoopChapter()) {
        return;
    }
    const float progress = GetProgress();
    const Cars::ICar* car = GetIcar();
    const float lapLength = car ? car->LapLength() : 0.0f;
    currentLapTime = lapTimer;
    const float threshold = lapLength * static_cast<float>(laps + 1) * LapShare;
    // A zero threshold means no car or no lap length. Without this test a progress of 0 would
    // count as a lap.
    const bool counted = threshold > 0.0f && progress >= threshold;
    if (counted) {
        totalTime += lapTimer;
        ++laps;
        // Zero means no lap yet, and a plain minimum would hold on to it. Laps of 62 and then 60
        // seconds give 62, then 60.
        bestLapTime = bestLapTime <= 0.0f ? lapTimer : std::min(bestLapTime, lapTimer);
        lapTimer = 0.0f;
    }
    if (laps >= targetLaps && !FinishState()) {
        // GameOver comes first so that listeners read a total time with any penalty already in it.
        // The list is cleared after the call, so they hear of no further laps.
        GameOver();
        LapTriggerEvent(this);
        LapTriggerEvent.Clear();
    } else if (counted) {
        LapTriggerEvent(this);
        PlayTriggerSound();
    }
}

// Complete lasts until ClearResults: the other states leave it as it is. It can be reached from
// Enter alone, and reaching it waives the penalty.
void Racer::JokerPathStateChanged(JokerState state) {
    switch (state) {
    case JokerState::Enter:
        if (jokerState == JokerState::None || jokerState == JokerState::Determine) {
            jokerState = JokerState::Enter;
            PlayTriggerSound();
        }
        break;
    case JokerState::Complete:
        if (jokerState == JokerState::Enter) {
            jokerState = JokerState::Complete;
            penaltyTime = 0.0f;
            PlayTriggerSound();
        }
        break;
    case JokerState::Determine:
        // Deciding is silent: the race types hear of it when the car enters or passes the branch.
        if (jokerState != JokerState::Complete) {
            jokerState = JokerState::Determine;
        }
        return;
    case JokerState::None:
        if (jokerState != JokerState::Complete) {
            jokerState = JokerState::None;
        }
        break;
    }
    // Listeners get the state passed in, not jokerState, so they also hear of calls that changed
    // nothing, such as Enter after Complete.
    JokerTriggerEvent(state, this);
}

void Racer::GameOver() {
    Cars::ICar* car = GetIcar();
    if (!car || FinishState() || raceEnded) {
        return;
    }
    // Together with the check above this makes the finish happen once per race. A second pass
    // would add the penalty again, turning 60 plus 5 seconds into 70 instead of 65.
    raceEnded = true;
    car->SetState(Cars::RaceState::Finished);
    if (GameModeServices::Current().IsRallycrossGameType() && penaltyTime != 0.0f &&
        jokerState != JokerState::Complete) {
        totalTime += penaltyTime;
        penaltyApplied = true;
    }
}

// The controller survives a reset, put into the None state by ClearResults. Removing the car is
// left to Destroy, ResetCar or the next CreateController.
void Racer::Reset() {
    ClearResults();
    level = 0;
    participantData.reset();
    carPR = 0;
    carUpgradeLevel = 0;
    car = nullptr;
    username.clear();
    country.clear();
    avatar.clear();
    xp = 0;
    duplicated = false;
}

void Racer::Clear() {
    if (Cars::CarController* car = controller.Get(); car && car->visuals) {
        car->visuals->ChangeCubemap(nullptr);
    }
}

void Racer::ClearResults() {
    raceEnded = false;
    penaltyApplied = false;
    IsEliminated = false;
    rank = 0;
    laps = 0;
    targetLaps = 0;
    lapTimer = 0.0f;
    currentLapTime = 0.0f;
    totalTime = 0.0f;
    bestLapTime = 0.0f;
    jokerState = JokerState::None;
    penaltyTime = 0.0f;
    ClearEvents();
    if (Cars::CarController* car = controller.Get()) {
        car->SetState(Cars::RaceState::None);
    }
}

void Racer::PlayTriggerSound() {
    if (!IsPlayer()) {
        return;
    }
    // Built on the first play and reused afterwards. Rivals have already returned above, so they
    // create no sound.
    if (!triggerSound) {
        triggerSound = std::make_unique<UI::UISound<UI::Ingame>>(UI::AudioCategory::Ingame_Trigger);
    }
    triggerSound->Play();
}

void Racer::ClearEvents() {
    JokerTriggerEvent.Clear();
    LapTriggerEvent.Clear();
    CheckpointTriggerEvent.Clear();
}

float Racer::GetCondition() const {
    // A quarter of the sum, which is the mean for four entries: 1, 1, 0.5 and 0.5 give 0.75.
    return std::accumulate(conditions.begin(), conditions.end(), 0.0f) * 0.25f;
}

Cars::CarController* Racer::CreateController(CarCreateType type, engine::Transform* spawnpoint) {
    if (Cars::CarController* existing = controller.Get()) {
        engine::Destroy(&existing->GetSceneObject());
    }
    // Both references are dropped before the checks below, so each early return leaves the racer
    // without a car instead of pointing at the old one.
    controller = nullptr;
    SetIcar(nullptr, nullptr);
    if (!car) {
        engine::Log::Error("The racer has no car to create");
        return nullptr;
    }
    const engine::Prefab* carTemplate = engine::Prefab::Load(car->carTemplate);
    if (!carTemplate) {
        engine::Log::Error("The car '{}' ({}) has no car template '{}'", car->model, car->id, car->carTemplate);
        return nullptr;
    }
    Cars::CarController* created = engine::Instantiate(*carTemplate, spawnpoint).GetComponent<Cars::CarController>();
    if (!created) {
        engine::Log::Error("The car template '{}' of car {} holds no car controller", car->carTemplate, car->id);
        return nullptr;
    }
    controller = created;
    // Racer, car data and player flag are set before InitHierarchy, so whatever runs there can
    // already read them.
    created->SetRacerData(this);
    created->Data = car;
    created->SetIsPlayer(IsPlayer());
    created->InitHierarchy(false);
    // The controller is passed as car and as owner, which lets GetIcar return null once its life
    // record says it is gone.
    SetIcar(created, created);
    // The player takes the selected livery on each creation. A rival draws a random one when no
    // texture is held, so one set beforehand is kept.
    if (IsPlayer()) {
        SetLivery(car->GetSelectedLivery());
        RacedCars().insert(car->id);
    } else if (liveryTexture.empty()) {
        SetLivery(car->GetRandomLivery());
    }
    if (type == CarCreateType::VS) {
        created->SetForVS(IsPlayer(), spawnpoint);
    } else if (type == CarCreateType::Garage) {
        created->SetPlayerForMenu(spawnpoint);
    }
    return created;
}

void Racer::DontDestroy() {
    if (Cars::CarController* car = controller.Get()) {
        // Taken off its parent first, so the car does not go down with a parent that the scene
        // load destroys.
        car->GetSceneObject().GetTransform().SetParent(nullptr);
        engine::KeepAcrossSceneLoads(&car->GetSceneObject());
    }
}

void Racer::SetActive(bool active, Cars::Driver driver) {
    if (Cars::ICar* car = GetIcar()) {
        car->SetActive(active, driver);
    }
}

void Racer::StartTutorial() {
    if (Cars::CarController* car = controller.Get()) {
        car->StartTutorial();
    }
}

void Racer::EndTutorial() {
    if (Cars::CarController* car = controller.Get()) {
        car->EndTutorial();
    }
}

void Racer::TutorialComplete() {
    if (Cars::CarController* car = controller.Get()) {
        car->TutorialComplete();
    }
}

float Racer::GetRealProgress() const {
    const Cars::ICar* car = GetIcar();
    return car ? car->GetRealProgressDistance() : 0.0f;
}

float Racer::GetProgress() const {
    const Cars::ICar* car = GetIcar();
    return car ? car->GetProgressDistance() : 0.0f;
}

void Racer::SetRaceState(Cars::RaceState state) {
    if (Cars::ICar* car = GetIcar()) {
        car->SetState(state);
    }
}

Cars::RaceState Racer::GetRaceState() const {
    const Cars::ICar* car = GetIcar();
    return car ? car->State() : Cars::RaceState::None;
}

void Racer::SetRank(int value) {
    // The rank is written through the car to its racer record, which CreateController set to this
    // racer. Without a car the value is dropped.
    if (const Cars::ICar* car = GetIcar()) {
        if (CarRacer* racer = car->RacerData()) {
            racer->rank = value;
        }
    }
}

void Racer::DestroyController() {
    if (Cars::ICar* car = GetIcar()) {
        car->DestroyCar();
    }
}

engine::Transform* Racer::GetUsernamePivot() const {
    const Cars::ICar* car = GetIcar();
    return car ? car->GetUsernamePivot() : nullptr;
}

void Racer::SetSoundPaused(bool paused) {
    if (Cars::CarController* car = controller.Get(); car && car->sound) {
        car->sound->SetPaused(paused);
    }
}

void Racer::PlayIntro(int delayStartMs, int delayCompleteMs) {
    if (Cars::ICar* car = GetIcar()) {
        car->PlayIntro(delayStartMs, delayCompleteMs);
    }
}

void Racer::SetManualRevStatus(ManualRevStatus playerStatus) {
    Cars::ICar* car = GetIcar();
    if (!car) {
        return;
    }
    if (IsPlayer()) {
        car->SetManualRevStatus(playerStatus);
        return;
    }
    // If the player succeeded, a draw of 0.8 gives the rival HighRPM, 0.5 LowRPM and 0.3 Success;
    // otherwise 0.5 gives Success and 0.1 LowRPM. The higher limit is tested first because 0.8
    // exceeds the lower one too.
    const float draw = engine::Random::Simulation().Value();
    ManualRevStatus status = ManualRevStatus::Success;
    if (playerStatus != ManualRevStatus::Success) {
        status = draw > RivalSuccessAbove ? ManualRevStatus::Success : ManualRevStatus::LowRPM;
    } else if (draw > RivalHighRpmAbove) {
        status = ManualRevStatus::HighRPM;
    } else if (draw > RivalLowRpmAbove) {
        status = ManualRevStatus::LowRPM;
    }
    car->SetManualRevStatus(status);
}

void Racer::ResetCar() {
    duplicated = false;
    if (GameManager* manager = GameManager::Self()) {
        if (ICarPlatform* platform = manager->CarPlatform()) {
            platform->DestroyController();
        }
    }
    // The handle is read after the platform's own destroy call, so it reflects what that call
    // left.
    if (Cars::CarController* car = controller.Get()) {
        engine::Destroy(&car->GetSceneObject());
    }
}

} // namespace Module::Core

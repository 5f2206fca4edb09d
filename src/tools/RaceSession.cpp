/*
 * Runs a race of autopilot cars frame by frame and measures each one. Start loads the scene,
 * installs the session's answers to the race core and puts the cars on a grid; Step then advances
 * the engine and the shared clock before laps and stalls are counted from each car's progress
 * distance. Cars, racers and progress entries are tied together by place, with the player at index
 * 0. The installed services, the current player and a track view made here are global state, which
 * Clear takes back on restart, on failed placing and at destruction.
 */
#include "tools/RaceSession.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/modules/Assists.h"
#include "cars/race/CarRacer.h"
#include "cars/race/GameManagerServices.h"
#include "cars/race/GameModeServices.h"
#include "cars/race/SpawnPlace.h"
#include "cars/race/TrackView.h"
#include "cars/routes/WaypointRoute.h"
#include "cars/tracker/WaypointTracker.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/GameFrame.h"
#include "foundation/utils/SearchUtil.h"
#include "tools/CatalogueCar.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Module::Cars {

namespace {

constexpr const char* CarTemplate = "prefab_Car_Template";
constexpr const char* RouteTag = "WaypointRoute";
// Progress smaller than this does not end a stall.
constexpr float StallDistance = 1.0f;

// A track scene carries its settings. A scene without them gets a view of the cars' own assist and tracker values,
// with which the cars would race anyway while they wait for settings.
std::shared_ptr<const TrackView> EnsureTrackView(const CarController& model) {
    // Null means the scene's own view stays in charge and the session has none of its own to
    // withdraw later.
    if (TrackView::Current()) {
        return nullptr;
    }
    auto view = std::make_shared<TrackView>();
    view->braking = model.assists->brakingIntensity;
    view->cautionAngle = model.assists->cautionAngle;
    view->positionOffset = model.WP_Tracker->positionOffset;
    view->positionSpeedFactor = model.WP_Tracker->positionSpeedFactor;
    view->rotationOffset = model.WP_Tracker->rotationOffset;
    view->rotationSpeedFactor = model.WP_Tracker->rotationSpeedFactor;
    TrackView::Publish(view);
    return view;
}

} // namespace

// The race core's and the game mode's answers while the session runs; the previous ones come back with it.
class RaceSession::Services : public Core::GameManagerServices, public Core::GameModeServices {
public:
    // The clock is held by reference to the session's elapsed time, so LapTimer follows each Step
    // without being told. Installing hands back the previous services, which the destructor needs
    // to restore them.
    Services(const float& clock, bool rallycross) : clock(clock), rallycross(rallycross) {
        previousManager = Core::GameManagerServices::Install(this);
        previousMode = Core::GameModeServices::Install(this);
    }
    ~Services() override {
        Core::GameManagerServices::Install(previousManager);
        Core::GameModeServices::Install(previousMode);
    }

    std::optional<Core::Phase> GamePhase() override { return Core::Phase::START; }
    bool Exists() override { return true; }
    float LapTimer() override { return clock; }
    bool TurboModuleEnabled() override { return true; }
    bool IsRallycrossGameType() override { return rallycross; }

private:
    const float& clock;
    bool rallycross = false;
    Core::GameManagerServices* previousManager = nullptr;
    Core::GameModeServices* previousMode = nullptr;
};

RaceSession::RaceSession() = default;

RaceSession::~RaceSession() {
    Clear();
}

// Safe to call on a session that never started or is half set up, since Start relies on it both
// before loading and after a failed placing. Services and track view go after the cars, so both
// are still in place while the cars are destroyed.
void RaceSession::Clear() {
    // The cars go before their racers, which they point at.
    for (const engine::Ref<CarController>& car : cars) {
        if (car) {
            engine::DestroyNow(&car->GetSceneObject());
        }
    }
    cars.clear();
    progress.clear();
    rivals.clear();
    // Another owner may have set a different current player since; only this session's own pointer
    // is cleared, before the racer behind it is freed.
    if (player && Core::CarRacer::player == player.get()) {
        Core::CarRacer::player = nullptr;
    }
    player.reset();
    services.reset();
    TrackView::Withdraw(ownTrackView.get());
    ownTrackView.reset();
}

bool RaceSession::Start(const RaceSetup& setup, std::string& error) {
    Clear();
    if (!engine::SceneManager::LoadScene(setup.scene)) {
        error = "the scene '" + setup.scene + "' could not be loaded";
        return false;
    }
    // Seeding comes after the scene load, so draws made while loading do not shift the sequence
    // the race starts from.
    engine::Random::SeedSimulation(setup.seed);
    engine::SceneObject* line = engine::SceneObject::FindWithTag(RouteTag);
    if (!line || !line->GetComponent<WaypointRoute>()) {
        error = "the scene '" + setup.scene + "' has no racing line";
        return false;
    }
    if (!engine::Prefab::Load(CarTemplate)) {
        error = std::string("the car template '") + CarTemplate + "' is missing";
        return false;
    }
    elapsed = 0.0f;
    frames = 0;
    WaypointRoute& route = *line->GetComponent<WaypointRoute>();
    // Asking for 3 laps gives 3 on a closed circuit but 1 on any other route, whose end cannot be
    // driven through again.
    laps = route.routeType == WaypointRoute::RouteType::ClosedCircuit ? setup.laps : 1;
    timeLimit = setup.timeLimit;
    // Installed before the cars are placed, so questions asked during their setup already get this
    // session's answers. From here on a failure has to go through Clear.
    services = std::make_unique<Services>(elapsed, setup.rallycross);
    if (!PlaceCars(setup, error)) {
        Clear();
        return false;
    }
    return true;
}

// Appends one place per car, in car order, either from the tagged group or laid along the racing
// line. On failure the list may be partly filled, so the caller must drop it.
bool RaceSession::Grid(const RaceSetup& setup, std::vector<Core::SpawnPlace>& grid, std::string& error) const {
    const engine::Vector3 lift(0, 0.6f, 0);
    if (!setup.group.empty()) {
        engine::SceneObject* group = engine::SceneObject::FindWithTag(setup.group);
        if (!group) {
            error = "the scene has no group tagged '" + setup.group + "'";
            return false;
        }
        for (int i = 0; i < setup.cars; ++i) {
            const std::string name = "Spawnpoint_" + std::to_string(i);
            const engine::SceneObject* point =
                OstrelLib::Utils::SearchUtil::FindGORecursive(&group->GetTransform(), name, true);
            if (!point) {
                error = "the group '" + setup.group + "' has no '" + name + "' for car " + std::to_string(i + 1);
                return false;
            }
            Core::SpawnPlace& spawn = grid.emplace_back();
            spawn.position = point->GetTransform().Position() + lift;
            spawn.rotation = point->GetTransform().Rotation();
            spawn.side = i % 2 == 0 ? -1.0f : 1.0f;
        }
        return true;
    }
    WaypointRoute& route = *engine::SceneObject::FindWithTag(RouteTag)->GetComponent<WaypointRoute>();
    for (int i = 0; i < setup.cars; ++i) {
        // Places are measured back from the end of the path: with a 500 m line and 7 m spacing,
        // car 0 stands at 493 m and car 1 at 486 m. Even places get side -1 and odd ones 1, which
        // staggers the two columns.
        const RoutePoint place = route.GetRoutePoint(route.PathLength() - setup.gridSpacing * (i + 1), false);
        const engine::Vector3 right = engine::Vector3::Cross(engine::Vector3::Up(), place.direction).Normalized();
        Core::SpawnPlace& spawn = grid.emplace_back();
        spawn.side = i % 2 == 0 ? -1.0f : 1.0f;
        spawn.position = place.position + right * (setup.gridSide * spawn.side) + lift;
        spawn.rotation = engine::Quaternion::LookRotation(place.direction);
    }
    return true;
}

bool RaceSession::PlaceCars(const RaceSetup& setup, std::string& error) {
    // The route is initialized before Grid, which reads its length and points.
    engine::SceneObject::FindWithTag(RouteTag)->GetComponent<WaypointRoute>()->Initialize();
    std::vector<Core::SpawnPlace> grid;
    if (!Grid(setup, grid, error)) {
        return false;
    }
    std::vector<const Module::Cars::Car*> models;
    // Every catalogue car is resolved before the first one is instantiated, so an unknown id fails
    // with no car in the scene.
    for (int i = 0; i < setup.cars; ++i) {
        const std::int32_t id = i < static_cast<int>(setup.carIds.size()) ? setup.carIds[i] : -1;
        const Module::Cars::Car* model = id >= 0 ? PrepareCatalogueCar(id, 0, error) : nullptr;
        if (id >= 0 && !model) {
            return false;
        }
        models.push_back(model);
    }
    // Dereferenced unchecked because Start has already made sure that the template loads.
    const engine::Prefab& prefab = *engine::Prefab::Load(CarTemplate);
    player = std::make_unique<Core::CarRacer>();
    player->targetLaps = laps;
    Core::CarRacer::player = player.get();
    for (int i = 0; i < setup.cars; ++i) {
        const Core::SpawnPlace& spawn = grid[static_cast<std::size_t>(i)];
        CarController& car = *engine::Instantiate(prefab, spawn.position, spawn.rotation).GetComponent<CarController>();
        car.Data = models[static_cast<std::size_t>(i)];
        const int place = i;
        // The handler keeps the place, not a pointer to the entry, because the progress vector may
        // reallocate while later cars are added.
        car.OnCarRecovering.Add(this, [this, place] { ++progress[static_cast<std::size_t>(place)].recoveries; });
        if (i == 0) {
            // Needs an instantiated car to read the values from, so it runs with the first one,
            // before that car is set up for the game.
            ownTrackView = EnsureTrackView(car);
            car.SetRacerData(player.get());
            car.SetIsPlayer(true);
            player->controller = &car;
            car.SetPlayerForGame(FinishStyle::Drive, spawn, false);
        } else {
            // The racers are held by pointer, so this reference and the car's link to it survive
            // the vector's growth.
            auto& rival = *rivals.emplace_back(std::make_unique<Core::CarRacer>());
            rival.targetLaps = laps;
            rival.car = models[static_cast<std::size_t>(i)];
            rival.carUpgradeLevel = setup.rivalLevel;
            rival.controller = &car;
            car.SetRacerData(&rival);
            car.SetIsPlayer(false);
            car.SetRivalForGame(rival, spawn, setup.difficulty);
        }
        cars.emplace_back(&car);
        progress.emplace_back();
    }
    // Started in a loop of its own, so no car is under way while others are still being placed.
    for (const engine::Ref<CarController>& car : cars) {
        car->SetActive(true, Driver::AutoPilot);
        car->SetState(RaceState::Started);
    }
    return true;
}

void RaceSession::Step() {
    // The clock moves after the engine's frame: during the frame LapTimer still gives the time at
    // its beginning, while CountLaps sees the time at its end.
    engine::GameFrame::Run();
    elapsed += engine::GameFrame::Seconds();
    ++frames;
    for (int i = 0; i < CarCount(); ++i) {
        CountLaps(i);
    }
}

void RaceSession::CountLaps(int index) {
    CarController& car = Car(index);
    Core::CarRacer& racer = *car.RacerData();
    Progress& track = progress[static_cast<std::size_t>(index)];
    // A finished car's laps, finish time and stall stay frozen, though it may drive on.
    if (car.State() == RaceState::Finished) {
        return;
    }
    const float distance = car.GetProgressDistance();
    // The first reading becomes the baseline without starting the stall clock: from 12 m, the
    // clock starts once the car reaches 13 m.
    if (track.since < 0.0f && track.best == 0.0f) {
        track.best = distance;
    }
    // The best only moves up, by at least a metre at a time. From 10 m, readings of 10.4 and 10.8
    // prolong the stall and 11.2 ends it; a car set back stalls until it passes its old best by a
    // metre.
    if (distance >= track.best + StallDistance) {
        track.best = distance;
        track.since = elapsed;
    }
    if (track.since >= 0.0f) {
        track.longestStall = std::max(track.longestStall, elapsed - track.since);
    }
    // With a 400 m lap, 850 m gives floor(2.125) = 2 laps. A length of zero counts no laps instead
    // of dividing by it.
    const float lap = car.LapLength();
    // The grid stands behind the start line, so the progress distance counts the laps from it.
    racer.laps = lap > 0.0f ? static_cast<int>(std::floor(distance / lap)) : 0;
    if (racer.laps >= laps) {
        track.finishTime = elapsed;
        car.SetState(RaceState::Finished);
    }
}

// True for a session without cars, as before Start.
bool RaceSession::Finished() const {
    for (const engine::Ref<CarController>& car : cars) {
        if (car->State() != RaceState::Finished) {
            return false;
        }
    }
    return true;
}

bool RaceSession::RunToEnd() {
    // The limit is checked between frames, so the last step may end slightly past it; a finish in
    // that step still counts.
    while (!Finished() && elapsed < timeLimit) {
        Step();
    }
    return Finished();
}

// An index out of range throws, a negative one included, as the cast turns it into a huge value.
CarController& RaceSession::Car(int index) const {
    return *cars.at(static_cast<std::size_t>(index)).Get();
}

RaceCarState RaceSession::State(int index) const {
    const CarController& car = Car(index);
    const Progress& track = progress.at(static_cast<std::size_t>(index));
    RaceCarState state;
    state.progress = car.GetProgressDistance();
    state.laps = car.RacerData()->laps;
    state.finished = car.State() == RaceState::Finished;
    state.finishTime = track.finishTime;
    state.longestStall = track.longestStall;
    state.recoveries = track.recoveries;
    state.position = car.GetTransform().Position();
    state.rotation = car.GetTransform().Rotation();
    // Without a rigid body the velocity keeps its default.
    if (car.Rigid) {
        state.velocity = car.Rigid->Velocity();
    }
    return state;
}

} // namespace Module::Cars

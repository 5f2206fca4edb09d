/*
 * Puts one or more cars on a freshly loaded scene and lets the engine run frames while a script,
 * or for the first car the player's input, drives them. Start does the set-up and fills the list
 * of cars that Car and State index, so it has to succeed before either is used. Each script is
 * given the session's start time, and State subtracts the same value, so script times and reported
 * times share one zero. RunFrames advances the game, and State copies a car's values out between
 * runs. A gamepad handler added for player input stays registered until the session is destroyed.
 */
#include "tools/DriveSession.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/modules/Engine.h"
#include "cars/modules/Inputs.h"
#include "cars/race/SpawnPlace.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/GameFrame.h"
#include "engine/time/Time.h"
#include "foundation/input/InputManager.h"
#include "tools/ArgumentText.h"
#include "tools/CatalogueCar.h"
#include "tools/ScriptControls.h"

#include <algorithm>
#include <memory>

namespace Module::Cars {

namespace {

constexpr const char* CarTemplate = "prefab_Car_Template";
// Every drive starts from the same random state, so the same script gives the same run.
constexpr std::uint32_t DriveSeed = 20261226;

// Only this name falls back to the start grid; any other missing spawn name is an error.
constexpr const char* DefaultSpawn = "Spawn";
// A start grid's points lie on the road; a race puts its cars this far above them.
const engine::Vector3 GridLift(0.0f, 0.6f, 0.0f);

// The start grid's first point: the first "Spawnpoint_0" in the scene. A race type's group waits switched off for
// its race, so the points are looked for among inactive objects too.
const engine::Transform* FirstGridPoint() {
    const engine::Transform* first = nullptr;
    engine::SceneObject::ForEachLoadedObject(true, [&first](const engine::SceneObject& object) {
        // The walk goes on through every object after a match, so the null check is what keeps the
        // first one.
        if (!first && object.Name() == "Spawnpoint_0") {
            first = &object.GetTransform();
        }
    });
    return first;
}

// The spawn point's name of the car at the index: the named one and "Spawn2", "Spawn3", ... beside it, or the start
// grid's "Spawnpoint_0", "Spawnpoint_1", ...
std::string SpawnName(const std::string& first, int index, const engine::Transform* grid) {
    if (grid) {
        return "Spawnpoint_" + std::to_string(index);
    }
    // The given name serves index 0 only: with "Pit" the cars stand at "Pit", "Spawn2", "Spawn3".
    return index == 0 ? first : "Spawn" + std::to_string(index + 1);
}

// The grid's points are the first point's siblings.
const engine::Transform* SpawnPoint(const std::string& first, int index, const engine::Transform* grid) {
    const std::string name = SpawnName(first, index, grid);
    if (grid) {
        const engine::Transform* group = grid->Parent();
        // A grid point without a parent has no siblings to search, so it can place one car; the
        // null for the next one becomes Start's error.
        return index == 0 ? grid : group ? group->Find(name) : nullptr;
    }
    const engine::SceneObject* point = engine::SceneObject::Find(name);
    return point ? &point->GetTransform() : nullptr;
}

} // namespace

bool DriveSession::Start(const DriveSetup& setup, std::string& error) {
    cars.clear();
    if (!engine::SceneManager::LoadScene(setup.scene)) {
        error = "the scene " + QuotedArgument(setup.scene) + " could not be loaded";
        return false;
    }
    const Module::Cars::Car* data = nullptr;
    // A negative id skips the lookup and leaves the data null, so the level has no effect then.
    if (setup.carId >= 0 && !(data = PrepareCatalogueCar(setup.carId, setup.level, error))) {
        return false;
    }
    // A catalogue car drives its own model; without one the shared template drives.
    const std::string carTemplate = data && !data->carTemplate.empty() ? data->carTemplate : CarTemplate;
    const engine::Prefab* prefab = engine::Prefab::Load(carTemplate);
    if (!prefab) {
        error = "the car template '" + carTemplate + "' is missing";
        return false;
    }
    startTime = engine::Time::GameTime();
    // Seeded before the first car is made, so simulation draws during spawning repeat as well.
    engine::Random::SeedSimulation(DriveSeed);
    const engine::Transform* grid =
        setup.spawn == DefaultSpawn && !engine::SceneObject::Find(DefaultSpawn) ? FirstGridPoint() : nullptr;
    // Zero or a negative count still gives one car.
    for (int i = 0; i < std::max(setup.cars, 1); ++i) {
        const engine::Transform* point = SpawnPoint(setup.spawn, i, grid);
        if (!point) {
            error = "the scene has no spawn point " + QuotedArgument(SpawnName(setup.spawn, i, grid));
            return false;
        }
        Core::SpawnPlace spawn;
        spawn.position = point->Position() + (grid ? GridLift : engine::Vector3::Zero());
        spawn.rotation = point->Rotation();
        engine::SceneObject& object = engine::Instantiate(*prefab, spawn.position, spawn.rotation);
        CarController* car = object.GetComponent<CarController>();
        if (!car) {
            error = "the car template '" + carTemplate + "' has no car controller";
            // This object is not in the list of cars yet, so it is removed here.
            engine::Destroy(&object);
            return false;
        }
        car->Data = data;
        // With player input the first car keeps the controls it was made with; the others follow
        // the script.
        if (!setup.playerInput || i > 0) {
            car->inputs->SetControlsSource(std::make_unique<ScriptControls>(setup.script, startTime));
        }
        car->SetIsPlayer(true);
        car->SetPlayerForGame(FinishStyle::Drive, spawn, false);
        car->SetActive(true, Driver::Player);
        cars.emplace_back(car);
    }
    if (setup.playerInput) {
        FollowGamepads();
    }
    return true;
}

DriveSession::~DriveSession() {
    if (gamepadHandler) {
        engine::Input::RemoveGamepadHandler(gamepadHandler);
    }
}

void DriveSession::FollowGamepads() {
    auto anyPad = [] {
        const std::vector<std::string> names = engine::Input::GetJoystickNames();
        return std::any_of(names.begin(), names.end(), [](const std::string& name) { return !name.empty(); });
    };
    InputManager::SetControl(anyPad() ? SteeringControl::Gamepad : SteeringControl::Buttons);
    // A second Start reuses the handler. It captures no part of the session, only the pad check,
    // which ignores empty names.
    if (!gamepadHandler) {
        gamepadHandler = engine::Input::AddGamepadHandler([anyPad](const engine::Input::GamepadEvent&) {
            InputManager::SetControl(anyPad() ? SteeringControl::Gamepad : SteeringControl::Buttons);
        });
    }
}

void DriveSession::RunFrames(int frames) {
    engine::GameFrame::Run(frames);
}

CarController& DriveSession::Car(int index) const {
    // An index out of range throws; a negative one turns into a huge unsigned value and throws
    // too.
    return *cars.at(static_cast<std::size_t>(index)).Get();
}

DriveCarState DriveSession::State(int index) const {
    const CarController& car = Car(index);
    DriveCarState state;
    // The start time is a double, so the difference is taken in double and only the result is
    // narrowed to float.
    state.time = static_cast<float>(engine::Time::GameTime() - startTime);
    // Metres per second to km/h: 10 becomes 36, and -5 becomes -18.
    state.speedKmh = car.GetSpeedSigned() * 3.6f;
    // The engine counts gears from zero, so its gear 0 is reported as 1.
    state.gear = car.engine->currentGear + 1;
    state.rpm = car.engine->RPM();
    state.groundedWheels = car.wheels ? car.wheels->GroundedWheels() : 0;
    state.road = car.GetRoad();
    state.position = car.GetTransform().Position();
    state.rotation = car.GetTransform().Rotation();
    if (car.Rigid) {
        state.velocity = car.Rigid->Velocity();
        state.angularVelocity = car.Rigid->AngularVelocity();
    }
    return state;
}

} // namespace Module::Cars

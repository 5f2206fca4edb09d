#include "tools/DriveSession.h"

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
#include "tools/CatalogueCar.h"
#include "tools/ScriptControls.h"

#include <algorithm>
#include <memory>

namespace Module::Cars {

namespace {

constexpr const char* CarTemplate = "prefab_Car_Template";
// Every drive starts from the same random state, so the same script gives the same run.
constexpr std::uint32_t DriveSeed = 20261226;

constexpr const char* DefaultSpawn = "Spawn";
// A start grid's points lie on the road; a race puts its cars this far above them.
const engine::Vector3 GridLift(0.0f, 0.6f, 0.0f);

bool UsesStartGrid(const std::string& first) {
    return first == DefaultSpawn && !engine::SceneObject::Find(DefaultSpawn) &&
           engine::SceneObject::Find("Spawnpoint_0");
}

// The spawn point of the car at the index: the named one and "Spawn2", "Spawn3", ... beside it, or the start grid's
// "Spawnpoint_0", "Spawnpoint_1", ...
std::string SpawnName(const std::string& first, int index, bool startGrid) {
    if (startGrid) {
        return "Spawnpoint_" + std::to_string(index);
    }
    return index == 0 ? first : "Spawn" + std::to_string(index + 1);
}

} // namespace

bool DriveSession::Start(const DriveSetup& setup, std::string& error) {
    cars.clear();
    if (!engine::SceneManager::LoadScene(setup.scene)) {
        error = "the scene '" + setup.scene + "' could not be loaded";
        return false;
    }
    const Module::Cars::Car* data = nullptr;
    if (setup.carId >= 0 && !(data = PrepareCatalogueCar(setup.carId, setup.level, error))) {
        return false;
    }
    const engine::Prefab* prefab = engine::Prefab::Load(CarTemplate);
    if (!prefab) {
        error = std::string("the car template '") + CarTemplate + "' is missing";
        return false;
    }
    startTime = engine::Time::GameTime();
    engine::Random::SeedSimulation(DriveSeed);
    const bool startGrid = UsesStartGrid(setup.spawn);
    for (int i = 0; i < std::max(setup.cars, 1); ++i) {
        const std::string name = SpawnName(setup.spawn, i, startGrid);
        const engine::SceneObject* point = engine::SceneObject::Find(name);
        if (!point) {
            error = "the scene has no spawn point '" + name + "'";
            return false;
        }
        Core::SpawnPlace spawn;
        spawn.position = point->GetTransform().Position() + (startGrid ? GridLift : engine::Vector3::Zero());
        spawn.rotation = point->GetTransform().Rotation();
        engine::SceneObject& object = engine::Instantiate(*prefab, spawn.position, spawn.rotation);
        CarController& car = *object.GetComponent<CarController>();
        car.Data = data;
        if (!setup.playerInput || i > 0) {
            car.inputs->SetControlsSource(std::make_unique<ScriptControls>(setup.script, startTime));
        }
        car.SetIsPlayer(true);
        car.SetPlayerForGame(FinishStyle::Drive, spawn, false);
        car.SetActive(true, Driver::Player);
        cars.emplace_back(&car);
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
    return *cars.at(static_cast<std::size_t>(index)).Get();
}

DriveCarState DriveSession::State(int index) const {
    const CarController& car = Car(index);
    DriveCarState state;
    state.time = static_cast<float>(engine::Time::GameTime() - startTime);
    state.speedKmh = car.GetSpeedSigned() * 3.6f;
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

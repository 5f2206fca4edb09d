#include "tools/DriveSession.h"

#include "cars/controller/CarController.h"
#include "cars/modules/Engine.h"
#include "cars/modules/Inputs.h"
#include "cars/race/Spawnpoint.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "tools/CatalogueCar.h"
#include "tools/ScriptControls.h"

#include <algorithm>
#include <memory>

namespace Module::Cars {

namespace {

constexpr const char* CarTemplate = "prefab_Car_Template";
// Every drive starts from the same random state, so the same script gives the same run.
constexpr std::uint32_t DriveSeed = 20261226;

std::string SpawnName(const std::string& first, int index) {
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
    engine::Random::Shared().InitState(DriveSeed);
    for (int i = 0; i < std::max(setup.cars, 1); ++i) {
        const std::string name = SpawnName(setup.spawn, i);
        const engine::SceneObject* point = engine::SceneObject::Find(name);
        if (!point) {
            error = "the scene has no spawn point '" + name + "'";
            return false;
        }
        Core::Spawnpoint spawn;
        spawn.position = point->GetTransform().Position();
        spawn.rotation = point->GetTransform().Rotation();
        engine::SceneObject& object = engine::Instantiate(*prefab, spawn.position, spawn.rotation);
        CarController& car = *object.GetComponent<CarController>();
        car.Data = data;
        car.inputs->SetControlsSource(std::make_unique<ScriptControls>(setup.script, startTime));
        car.SetIsPlayer(true);
        car.SetPlayerForGame(FinishStyle::Drive, spawn, false);
        car.SetActive(true, Driver::Player);
        cars.emplace_back(&car);
    }
    return true;
}

void DriveSession::RunFrames(int frames) {
    engine::FrameLoop::RunFrames(frames, FrameTime);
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

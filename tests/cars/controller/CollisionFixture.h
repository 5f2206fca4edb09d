#pragma once

#include "cars/controller/CarTest.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/race/CarRacer.h"
#include "cars/services/CarUiServices.h"
#include "cars/tracker/WaypointTracker.h"
#include "cars/wheels/Wheels.h"
#include "data/PlayerDB.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"
#include "support/ScopedService.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace cars_test {

// A racing line under the test's control: the direction at the car's progress and the respawn pose. It never
// moves on by itself.
class LineTracker : public Module::Cars::WaypointTracker {
public:
    engine::Vector3 respawnPosition{0, 5, 30};
    engine::Quaternion respawnRotation = engine::Quaternion::Euler(0, 90, 0);

    void Initialize(Module::Cars::ICar*) override {}
    void Update(float) override {}
    void Reset() override {}
    void DOTrackSettings() override {}
    void GetCurrentWaypoint(engine::Vector3& position, engine::Quaternion& rotation) const override {
        position = respawnPosition;
        rotation = respawnRotation;
    }
};

class SpySound : public Module::Cars::CarSoundSeam {
public:
    std::vector<float> collisionVolumes;
    bool paused = false;
    int destroyed = 0;
    void PlayCarCollision(float volume) override { collisionVolumes.push_back(volume); }
    void SetPaused(bool value) override { paused = value; }
    void Destroy() override { ++destroyed; }
};

class SpyVisuals : public Module::Cars::CarVisualsSeam {
public:
    int collisionEnters = 0;
    void CollisionEnter(std::span<const engine::ContactPoint>) override { ++collisionEnters; }
};

class SpyRacer : public Module::Core::CarRacer {
public:
    std::vector<std::pair<bool, float>> damage;
    void Damage(bool front, float amount) override { damage.emplace_back(front, amount); }
};

class SpyUi : public CarUiServices {
public:
    std::vector<std::pair<float, float>> flashes;
    void IngameFlash(float from, float duration) override { flashes.emplace_back(from, duration); }
};

// Racing cars held still in the air (no gravity, no wheel ticks), on a line that runs along +z, with spies in
// place of the sound, the visuals, the player's racer and the UI. The player's settings are restored afterwards.
class RacingCarTest : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        gameManager.SetPhase(Module::Core::Phase::START);
        savedSettings = PlayerDB::Settings();
    }

    void TearDown() override {
        PlayerDB::Settings() = savedSettings;
        CarTest::TearDown();
    }

    Module::Cars::CarController& RacingCar(bool player, const engine::Vector3& position = {0, 5, 0},
                                           const engine::Quaternion& rotation = engine::Quaternion::Identity()) {
        Module::Cars::CarController& car = SpawnCar(position, rotation);
        car.Rigid->SetUseGravity(false);
        if (car.wheels) {
            car.wheels->SetEnabled(false);
        }
        auto line = std::make_unique<LineTracker>();
        line->ProgressPoint.direction = {0, 0, 1};
        line->PathLength = 100.0f;
        line->baseProgressDistance = 10.0f;
        tracker = line.get();
        car.WP_Tracker = std::move(line);
        auto spySound = std::make_unique<SpySound>();
        sound = spySound.get();
        car.sound = std::move(spySound);
        auto spyVisuals = std::make_unique<SpyVisuals>();
        visuals = spyVisuals.get();
        car.visuals = std::move(spyVisuals);
        car.SetIsPlayer(player);
        if (player) {
            car.SetRacerData(&racer);
        }
        car.SetActiveFlag(true);
        car.ChangeDriver(player ? Module::Cars::Driver::Player : Module::Cars::Driver::AutoPilot);
        car.SetState(Module::Cars::RaceState::Started);
        return car;
    }

    // A wall on the barrier layer, ahead of the car.
    static engine::SceneObject& Barrier(const engine::Vector3& position = {0, 5, 10}) {
        engine::SceneObject& wall = engine::SceneObject::Create("barrier");
        wall.SetLayer(engine::LayerMask::NameToLayer("Barrier"));
        wall.GetTransform().SetPosition(position);
        wall.AddComponent<engine::BoxCollider>().SetSize({20, 4, 1});
        return wall;
    }

    // A contact as the physics engine reports it: the squared force is the one the car judges a hit by, the
    // squared relative velocity the one it plays the sound by.
    static engine::Collision Contact(engine::SceneObject& other, double squaredForce, float squaredVelocity = 0.0f,
                                     const engine::Vector3& point = {0, 5, 2.5f}) {
        engine::Collision contact;
        contact.collider = other.FindInChildren<engine::Collider>();
        contact.sceneObject = contact.collider ? &contact.collider->GetSceneObject() : &other;
        contact.rigidBody = other.GetComponent<engine::RigidBody>();
        contact.transform = &other.GetTransform();
        contact.impulse = {0, 0, -static_cast<float>(std::sqrt(squaredForce)) * engine::Time::FixedDeltaTime()};
        contact.relativeVelocity = {0, 0, -std::sqrt(squaredVelocity)};
        contact.contacts.push_back({point, {0, 0, -1}, -0.01f, nullptr, contact.collider});
        return contact;
    }

    // The line's direction at the car turned by the angle, about the world's up.
    void TurnLine(float degrees) {
        tracker->ProgressPoint.direction = engine::Quaternion::Euler(0, degrees, 0) * engine::Vector3(0, 0, 1);
    }

    SpyRacer racer;
    SpyUi ui;
    LineTracker* tracker = nullptr;
    SpySound* sound = nullptr;
    SpyVisuals* visuals = nullptr;

private:
    testing_support::ScopedService<CarUiServices> installedUi{ui};
    PlayerSettingsData savedSettings;
};

} // namespace cars_test

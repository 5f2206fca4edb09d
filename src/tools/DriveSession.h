#pragma once

#include "cars/wheels/RoadTag.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tools/DriveScript.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Module::Cars {

class CarController;

// What a scripted drive runs: the scene, the car and its level, how many cars and from which spawn point.
struct DriveSetup {
    std::string scene = "TestRoad";
    // A catalogue car id; -1 drives the car template with its own engine values.
    std::int32_t carId = -1;
    int level = 0;
    int cars = 1;
    // The first car's spawn point; the others take "Spawn2", "Spawn3", ... beside the first. A track without "Spawn"
    // puts the cars on its start grid instead.
    std::string spawn = "Spawn";
    DriveScript script;
    // The first car reads the player's input layer (keyboard or gamepad) instead of the script.
    bool playerInput = false;
};

// One car's state as a drive reports it.
struct DriveCarState {
    float time = 0.0f;
    // Signed along the car's forward axis.
    float speedKmh = 0.0f;
    int gear = 0;
    float rpm = 0.0f;
    int groundedWheels = 0;
    RoadTag road = RoadTag::Road;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 velocity;
    engine::Vector3 angularVelocity;

    friend bool operator==(const DriveCarState&, const DriveCarState&) = default;
};

// Drives cars headless by a script on a scene, on the engine's fixed step: the player's race set-up with scripted
// inputs, no race around it. The engine must be booted with the cars components registered. With the player's input
// the input layer steers by gamepad while one is connected, else by the keyboard.
class DriveSession {
public:
    DriveSession() = default;
    DriveSession(const DriveSession&) = delete;
    DriveSession& operator=(const DriveSession&) = delete;
    ~DriveSession();

    // Loads the scene and puts the cars on it; false with the reason when the scene, car, level, spawn point or the car
    // template's controller is missing.
    bool Start(const DriveSetup& setup, std::string& error);
    void RunFrames(int frames);
    int CarCount() const { return static_cast<int>(cars.size()); }
    CarController& Car(int index) const;
    DriveCarState State(int index) const;

private:
    void FollowGamepads();

    std::vector<engine::Ref<CarController>> cars;
    double startTime = 0.0;
    std::uint64_t gamepadHandler = 0;
};

} // namespace Module::Cars

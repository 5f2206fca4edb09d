#pragma once

#include "cars/controller/CarTest.h"
#include "cars/modules/TurboModule.h"
#include "cars/race/CarRacer.h"
#include "engine/core/Json.h"
#include "engine/physics/RigidBody.h"

#include <functional>
#include <memory>
#include <vector>

namespace cars_test {

// Records the on and off changes of a bonus module.
struct StateLog {
    std::vector<bool> changes;
    void OnChanged(bool state) { changes.push_back(state); }
};

// Racing cars with a turbo made from a small template, ticked on the fixed frame time.
class TurboTest : public CarTest {
protected:
    // Three levels whose whole turbo fills in 2, 12 and 30 s, with boosts of 2, 3 and 4 s.
    static constexpr const char* TurboTemplate = R"({
        "xpMultiplier": 0.5,
        "tutorialLevel": {"buttonColor": [0, 0, 1], "fillDuration": 6, "performDuration": 2.5},
        "levels": [
            {"buttonColor": [1, 0, 0], "particleColor": [1, 0, 0, 0.5], "fillDuration": 2, "performDuration": 2},
            {"buttonColor": [0, 1, 0], "fillDuration": 12, "performDuration": 3},
            {"buttonColor": [1, 1, 0], "fillDuration": 30, "performDuration": 4}
        ]
    })";

    // A car in the race's Started state; a kinematic one stays where the test puts it.
    static Module::Cars::CarController& RacingCar(bool player, bool kinematic = true,
                                                  const engine::Vector3& position = {0, 0.6f, 0}) {
        Module::Cars::CarController& car = SpawnCar(position);
        car.SetIsPlayer(player);
        car.Rigid->SetIsKinematic(kinematic);
        car.SetState(Module::Cars::RaceState::Started);
        return car;
    }

    std::unique_ptr<Module::Cars::TurboModule> Turbo(Module::Cars::CarController& car, int upgradeLevel, float fill) {
        racer.controller = &car;
        racer.carUpgradeLevel = upgradeLevel;
        racer.turboFill = fill;
        auto turbo = std::make_unique<Module::Cars::TurboModule>();
        turbo->Read(*engine::ParseJson(TurboTemplate));
        turbo->Initialize(&racer);
        return turbo;
    }

    // One frame, the turbo ticked after it as the car's frame tick does in a race.
    static void Frame(Module::Cars::TurboModule& turbo) {
        RunFrames(1);
        turbo.OnUpdate(FrameTime());
    }
    static void Frames(Module::Cars::TurboModule& turbo, int count) {
        for (int i = 0; i < count; ++i) {
            Frame(turbo);
        }
    }
    // Frames until done holds (at most limit); the number run.
    static int FramesUntil(Module::Cars::TurboModule& turbo, const std::function<bool()>& done, int limit = 5000) {
        int frames = 0;
        while (!done() && frames < limit) {
            Frame(turbo);
            ++frames;
        }
        return frames;
    }
    // Runs the boost to its end (the charge is empty a frame before the boost ends).
    static void FinishBoost(Module::Cars::TurboModule& turbo) {
        FramesUntil(turbo, [&turbo] { return turbo.state != Module::Cars::TurboModule::TurboState::Performing; });
    }
    // Fills the turbo all the way.
    static void Charge(Module::Cars::TurboModule& turbo) {
        FramesUntil(turbo, [&turbo] { return turbo.IsCharged(); });
    }

    Module::Core::CarRacer racer;
};

} // namespace cars_test

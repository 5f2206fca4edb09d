#pragma once

#include "cars/controller/CarTest.h"
#include "cars/race/CarRacer.h"
#include "cars/routes/WaypointJokerRoute.h"
#include "cars/routes/WaypointRoute.h"
#include "cars/tracker/WaypointTracker.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "foundation/constants/Layers.h"
#include "foundation/utils/SearchUtil.h"

#include <gtest/gtest.h>

namespace cars_test {

// A whole race is run at the fixed frame time; a lap of the test circuit takes well under a minute.
inline constexpr int FramesPerMinute = 3000;

// The player's car on the test circuit's starting grid, driven by the autopilot from the start.
class AutopilotTest : public cars_test::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadScene("TestCircuit"));
        route =
            OstrelLib::Utils::SearchUtil::FindWithTag<Module::Cars::WaypointRoute>(Module::Cars::WaypointRoute::Tag);
        joker = OstrelLib::Utils::SearchUtil::FindWithTag<Module::Cars::WaypointJokerRoute>(
            Module::Cars::WaypointJokerRoute::Tag);
        ASSERT_TRUE(route && joker);
        gameManager.SetPhase(Module::Core::Phase::START);
        gameMode.introMode = Module::Cars::IntroMode::Drive;
    }

    Module::Cars::CarController& StartRace(bool rallycross) {
        gameMode.rallycross = rallycross;
        const engine::Transform& grid = engine::SceneObject::Find("Spawnpoint_0")->GetTransform();
        Module::Core::SpawnPlace spawn;
        spawn.position = grid.Position();
        spawn.rotation = grid.Rotation();
        Module::Cars::CarController& car = SpawnCar(spawn.position, spawn.rotation);
        car.SetIsPlayer(true);
        racer.targetLaps = 3;
        car.SetRacerData(&racer);
        // The race core starts the tracker at the grid's waypoint.
        car.WP_Tracker->SetSpawnWayIndex(route->GetNearestWaypointInd(spawn.position));
        car.SetPlayerForGame(Module::Cars::FinishStyle::Drive, spawn, false);
        return car;
    }

    // The road (circuit or joker branch) is under the car.
    static bool OnRoad(const Module::Cars::CarController& car) {
        const int roadMask = engine::LayerMask::Bit(Module::Core::Layers::Road());
        return engine::Physics::Raycast(car.GetTransform().Position() + engine::Vector3(0, 2, 0),
                                        engine::Vector3::Down(), 5, roadMask);
    }

    // Runs frames until done, at most the given number; false when the car left the road on the way.
    template <typename Done> bool DriveUntil(Module::Cars::CarController& car, int frames, Done done) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) {
                return true;
            }
            RunFrames(1);
            if (!OnRoad(car)) {
                ADD_FAILURE() << "off the road at " << car.GetTransform().Position().x << ", "
                              << car.GetTransform().Position().z << " after " << frame << " frames";
                return false;
            }
        }
        return false;
    }

    float Lap() const { return route->PathLength(); }

    // The progress distance, ahead of the car's, at which the joker branch leaves the circuit.
    float BranchProgress(const Module::Cars::CarController& car) const {
        int node = -1;
        const float branch = route->GetProgress(joker->GetRoutePoint(0.0f, false).position, node, -1);
        // The grid is on the lap's last straight: the branch comes on the next lap.
        return branch < car.GetProgressDistance() ? branch + Lap() : branch;
    }

    Module::Core::CarRacer racer;
    Module::Cars::WaypointRoute* route = nullptr;
    Module::Cars::WaypointJokerRoute* joker = nullptr;
};

} // namespace cars_test

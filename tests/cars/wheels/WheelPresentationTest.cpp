#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tools/drive/TestRoadTest.h"

#include <array>
#include <cmath>

using Module::Cars::CarController;
using Module::Cars::DriveCarState;
using Module::Cars::Wheel;

namespace {

class WheelPresentationTest : public cars_test::TestRoadTest {
protected:
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
        friend bool operator==(const Pose&, const Pose&) = default;
    };

    static std::array<Wheel*, 4> Corners(CarController& car) {
        return {car.wheels->fl.Get(), car.wheels->fr.Get(), car.wheels->rl.Get(), car.wheels->rr.Get()};
    }

    static std::array<Pose, 4> MeshPoses(CarController& car) {
        std::array<Pose, 4> poses;
        for (std::size_t i = 0; i < poses.size(); ++i) {
            const engine::Transform& mesh = *Corners(car)[i]->visual;
            poses[i] = {mesh.LocalPosition(), mesh.LocalRotation()};
        }
        return poses;
    }
};

TEST_F(WheelPresentationTest, ThePhysicsStepMovesNoWheelMeshAndTheFramePlacesThem) {
    CarController& car = Drive("0 1 0 0.5\n");
    Run(2.0f);
    ASSERT_GT(car.SpeedFactor, 0.05f);
    const std::array<Pose, 4> before = MeshPoses(car);

    for (int i = 0; i < 3; ++i) {
        car.wheels->StepPhysics();
    }
    EXPECT_TRUE(MeshPoses(car) == before);

    car.wheels->UpdateFrame();
    EXPECT_FALSE(MeshPoses(car) == before);
}

// Without any wheel mesh the car drives exactly as with them: the meshes only show the simulation.
TEST_F(WheelPresentationTest, WithTheWheelMeshesGoneTheDriveIsBitForBitTheSame) {
    const char* script = "0 1 0 0\n3 1 0 0.6\n5 0.4 0.3 -0.5 1\n6.5 1 0 0\n";
    const auto run = [&](bool meshes) {
        CarController& car = Drive(script, "SpawnPad", ClassicCar, 2);
        if (!meshes) {
            for (Wheel* wheel : Corners(car)) {
                wheel->visual = nullptr;
            }
        }
        Run(8.0f);
        return State();
    };
    const DriveCarState shown = run(true);
    engine::Engine::Shutdown();
    engine::Engine::Boot();
    cars_test::RegisterComponents();
    const DriveCarState hidden = run(false);
    EXPECT_EQ(shown, hidden);
    EXPECT_GT(std::abs(shown.speedKmh), 10.0f);
}

} // namespace

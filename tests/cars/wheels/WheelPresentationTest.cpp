/*
 * Checks that the wheel meshes merely display the simulation: physics steps leave them alone,
 * frames place them, and the drive comes out the same without them or when they are first drawn
 * late. The tests compare snapshots, namely the local poses of the four meshes and the car's
 * State. Where two drives are compared, the engine is rebooted between them and the components are
 * registered again, so that both start alike.
 */
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/LateView.h"
#include "tools/drive/TestRoadTest.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using Module::Cars::CarController;
using Module::Cars::DriveCarState;
using Module::Cars::Wheel;

namespace {

class WheelPresentationTest : public cars_test::TestRoadTest {
protected:
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
        // Goes member by member and adds no tolerance, as the tests ask for equal poses and not
        // for close ones.
        friend bool operator==(const Pose&, const Pose&) = default;
    };

    static std::array<Wheel*, 4> Corners(CarController& car) {
        return {car.wheels->fl.Get(), car.wheels->fr.Get(), car.wheels->rl.Get(), car.wheels->rr.Get()};
    }

    // The poses are relative to the parent, so the car's own travel does not count as wheel
    // movement. The wheels must still have their visual, which is dereferenced here.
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
    // Drawn, so that each frame places them at once.
    engine::SceneObject::Create("camera").AddComponent<engine::Camera>();
    Run(2.0f);
    // At a standstill a frame could leave the meshes where they are, and the last check would fail
    // for no good reason.
    ASSERT_GT(car.SpeedFactor, 0.05f);
    const std::array<Pose, 4> before = MeshPoses(car);

    // Stepped by hand so that no frame falls between the two snapshots.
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
                // Taken away before the first Run, so that the whole script is driven without
                // meshes.
                wheel->visual = nullptr;
            }
        }
        Run(8.0f);
        return State();
    };
    const DriveCarState shown = run(true);
    // The first result is a copy and outlives the reboot, which gives the second drive a fresh
    // start.
    engine::Engine::Shutdown();
    engine::Engine::Boot();
    cars_test::RegisterComponents();
    const DriveCarState hidden = run(false);
    EXPECT_EQ(shown, hidden);
    // Rules out two equal results from a car that did not move.
    EXPECT_GT(std::abs(shown.speedKmh), 10.0f);
}

// While no camera draws them the meshes are placed only when something comes to draw them: then they stand where
// placing them every frame puts them, on the ground or hanging in the air after being owed on the ground, and the
// drive is the same to the bit.
TEST_F(WheelPresentationTest, WheelMeshesFirstDrawnLateStandWhereEveryFramePlacesThem) {
    constexpr int Seen = 20;
    using Cameras = testing_support::LateView;
    // bring makes something draw the meshes. With both flags false it runs before the last frame,
    // with byListener it is handed to the listener for that frame, and with afterTheFrame it runs
    // once the frame is over.
    struct Arrival {
        const char* name;
        std::function<void(Cameras&, CarController&)> bring;
        bool byListener = false;
        bool afterTheFrame = false;
    };
    const std::vector<Arrival> arrivals = {
        {"a camera created",
         [](Cameras&, CarController& car) {
             engine::SceneObject::Create("new camera")
                 .AddComponent<engine::Camera>()
                 .GetTransform()
                 .SetParent(&car.GetTransform(), false);
         }},
        {"a later camera's mask changed by a listener",
         [](Cameras& cameras, CarController&) { cameras.second->SetCullingMask(engine::LayerMask::Everything); }, true},
        {"a disabled camera rendered on demand once the car was moved",
         [](Cameras& cameras, CarController& car) {
             engine::Transform& root = car.GetTransform();
             root.SetPositionAndRotation(root.Position() + engine::Vector3(3, 1, 2),
                                         engine::Quaternion::Euler(0, 40, 10) * root.Rotation());
             cameras.onDemand->Render();
         },
         false, true},
    };
    // Both runs of a pair take the same steps; reference goes to the cameras alone and marks the
    // run whose meshes are placed every frame.
    const auto run = [&](const Arrival& arrival, bool airborne, bool reference) {
        engine::Engine::Shutdown();
        engine::Engine::Boot();
        cars_test::RegisterComponents();
        CarController& car = Drive("0 1 0 0.5\n", "SpawnPad", ClassicCar);
        const engine::SceneObject& wheelMesh = Corners(car)[0]->visual->GetSceneObject();
        Cameras cameras = Cameras::Make(
            Seen, reference, &car.GetTransform(), wheelMesh.GetComponent<engine::MeshFilter>()->SharedMesh(),
            wheelMesh.GetComponent<engine::MeshRenderer>()->SharedMaterial(),
            [](const char* name) -> engine::SceneObject& { return engine::SceneObject::Create(name); });

        Run(1.5f);
        if (airborne) {
            // Lifted 4 m after driving on the ground, the car is still in the air 0.2 s later, so
            // the late run goes from grounded to hanging wheels before its meshes are drawn.
            car.GetTransform().SetPosition(car.GetTransform().Position() + engine::Vector3(0, 4, 0));
            Run(0.2f);
        }
        if (arrival.byListener) {
            // The action refers to locals of this run, so it must not be called after the run
            // returns.
            cameras.listener->action = [&] { arrival.bring(cameras, car); };
        } else if (!arrival.afterTheFrame) {
            arrival.bring(cameras, car);
        }
        Run(FrameTime());
        if (arrival.afterTheFrame) {
            arrival.bring(cameras, car);
        }
        return std::pair{MeshPoses(car), State()};
    };
    for (const bool airborne : {false, true}) {
        for (const Arrival& arrival : arrivals) {
            SCOPED_TRACE(std::string(arrival.name) + (airborne ? ", in the air" : ", on the ground"));
            const auto expected = run(arrival, airborne, true);
            const auto late = run(arrival, airborne, false);
            EXPECT_TRUE(late.first == expected.first);
            EXPECT_EQ(late.second, expected.second);
        }
    }
}

} // namespace

/*
 * Spawns a car without a road and checks what its wheels settle on when they wake, and how the set
 * turns its skid total into an intensity. The set's references to car and wheels are already in
 * place when the spawn returns. The intensity cases write SkidTotal directly, so no driving is
 * needed.
 */
#include "cars/wheels/Wheel.h"

#include "cars/controller/CarTest.h"
#include "cars/wheels/Wheels.h"
#include "engine/math/MathAssertions.h"

using engine::Vector3;

namespace {

class WheelTest : public cars_test::CarTest {};

TEST_F(WheelTest, TheDownDirectionIsTheOneTheWheelWokeWith) {
    Module::Cars::CarController& car = SpawnCar({0, 2, 0});
    Module::Cars::Wheel& wheel = *car.wheels->fl;
    EXPECT_TRUE(Near(wheel.downwards, Vector3::Down()));

    // Upside down, the rays still point the way they did.
    car.GetTransform().SetRotation(engine::Quaternion::Euler(0, 0, 180));
    // After the half turn the transform's own down points up, so the two checks differ only
    // because the wheel keeps its stored direction.
    EXPECT_TRUE(Near(wheel.downwards, Vector3::Down()));
    EXPECT_TRUE(Near(-wheel.GetTransform().Up(), Vector3::Up()));
}

TEST_F(WheelTest, TheWheelSetFindsItsFourWheelsInHierarchyOrder) {
    Module::Cars::CarController& car = SpawnCar();
    const Module::Cars::Wheels& wheels = *car.wheels;
    ASSERT_TRUE(wheels.Cached());
    EXPECT_EQ(wheels.car.Get(), &car);
    EXPECT_EQ(wheels.wheelColliders.size(), 4u);
    EXPECT_EQ(wheels.fl->GetSceneObject().Name(), "WheelFL");
    EXPECT_EQ(wheels.fr->GetSceneObject().Name(), "WheelFR");
    EXPECT_EQ(wheels.rl->GetSceneObject().Name(), "WheelRL");
    EXPECT_EQ(wheels.rr->GetSceneObject().Name(), "WheelRR");
    EXPECT_TRUE(wheels.fl->steerable && !wheels.rl->steerable);
}

TEST_F(WheelTest, SkidIntensityIsTheSkidTotalAgainstTheLimit) {
    Module::Cars::CarController& car = SpawnCar();
    Module::Cars::Wheels& wheels = *car.wheels;
    struct Case {
        float total;
        float limit;
        float expected;
    };
    // 45 of 90 gives 0.5, 200 of 90 would be 2.2 but stops at 1, and a limit of 0 gives 0 instead
    // of a division by zero.
    for (const Case& c : {Case{45, 90, 0.5f}, Case{200, 90, 1}, Case{45, 0, 0}, Case{0, 90, 0}}) {
        wheels.SkidTotal = c.total;
        EXPECT_FLOAT_EQ(wheels.GetSkidIntensity(c.limit), c.expected) << c.total << " / " << c.limit;
    }
    // By itself this would give 0.5 again, so the 0 below comes from the recovering flag.
    wheels.SkidTotal = 45;
    car.SetIsRecovering(true);
    EXPECT_FLOAT_EQ(wheels.GetSkidIntensity(90), 0.0f);
}

} // namespace

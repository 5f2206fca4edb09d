/*
 * Measures how far the body leans in a steady turn with the anti-roll bars at zero and then at a
 * high strength, and checks which wheels each bar joins.
 */
#include "cars/wheels/AntiRollBar.h"

#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tools/drive/TestRoadTest.h"

#include <cmath>

namespace {

class AntiRollBarTest : public cars_test::TestRoadTest {
protected:
    // The body's roll in a steady circle, in degrees, with the bars at the strength given.
    float RollInACircle(float antiRoll) {
        Module::Cars::CarController& car = Drive("0 0.8 0 0\n2 0.8 0 1\n", "SpawnPad", ClassicCar, 3);
        for (Module::Cars::AntiRollBar* bar : car.GetSceneObject().GetComponents<Module::Cars::AntiRollBar>()) {
            bar->AntiRoll = antiRoll;
        }
        Run(12.0f);
        const engine::Vector3 right = car.GetTransform().Right();
        // Right is a unit vector, so its y is the sine of the roll: a y of 0.01 gives about 0.57
        // degrees. The absolute value makes leans to either side count alike.
        const float roll = std::asin(std::abs(right.y)) * 57.29578f;
        // The roll is read before this, and the frame after it clears the car away before another
        // call starts its own.
        car.DestroyCar();
        RunFrames(1);
        return roll;
    }
};

TEST_F(AntiRollBarTest, TheTemplatePairsEachAxlesWheels) {
    Module::Cars::CarController& car = Drive();
    const auto bars = car.GetSceneObject().GetComponents<Module::Cars::AntiRollBar>();
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->WheelL.Get(), car.wheels->fl.Get());
    EXPECT_EQ(bars[0]->WheelR.Get(), car.wheels->fr.Get());
    EXPECT_EQ(bars[1]->WheelL.Get(), car.wheels->rl.Get());
    EXPECT_EQ(bars[1]->WheelR.Get(), car.wheels->rr.Get());
    EXPECT_EQ(bars[0]->AntiRoll, 5000.0f);
}

TEST_F(AntiRollBarTest, TheBarsHoldTheBodyFlatterInACorner) {
    const float free = RollInACircle(0.0f);
    const float held = RollInACircle(20000.0f);
    // A free roll above 0.2 degrees keeps the comparison below from resting on noise.
    EXPECT_GT(free, 0.2f);
    EXPECT_LT(held, 0.8f * free);
}

} // namespace

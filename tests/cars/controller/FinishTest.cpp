/*
 * Drives a car into the Finished state and checks what that takes from it: the player's car loses
 * its pressed inputs, its sound and its driver, while a rival's sound stays. The tests call
 * SetState directly, so no frame has to run first.
 */
#include "cars/controller/CollisionFixture.h"
#include "cars/modules/Inputs.h"

using Module::Cars::CarController;
using Module::Cars::Driver;
using Module::Cars::RaceState;

namespace {

class FinishTest : public cars_test::RacingCarTest {};

TEST_F(FinishTest, AtTheFinishThePlayersCarGoesToTheAutopilotWithoutInputsOrSound) {
    CarController& car = RacingCar(true);
    car.inputs->gasPressed = true;
    car.inputs->accelInput = 1.0f;

    car.SetState(RaceState::Finished);

    EXPECT_EQ(car.driver, Driver::AutoPilot);
    EXPECT_FALSE(car.inputs->gasPressed);
    EXPECT_EQ(car.inputs->accelInput, 0.0f);
    EXPECT_EQ(sound->destroyed, 1);
}

TEST_F(FinishTest, ARivalKeepsItsDriverAndSound) {
    CarController& rival = RacingCar(false);

    rival.SetState(RaceState::Finished);

    EXPECT_EQ(rival.driver, Driver::AutoPilot);
    EXPECT_EQ(sound->destroyed, 0);
}

TEST_F(FinishTest, AFinishedCarIgnoresContactsAndIsNotPutBack) {
    CarController& car = RacingCar(true);
    engine::SceneObject& wall = Barrier();
    car.SetState(RaceState::Finished);
    // Finishing has just set the driver to AutoPilot. With Player back in place, the ignored
    // contact and refused recovery must come from the state.
    car.driver = Driver::Player;

    car.OnCollisionEnter(Contact(wall, 4e12, 30.0f));
    car.RecoverAsync().Forget();

    EXPECT_FALSE(car.HasCollision() || car.IsCrashing() || car.IsRecovering());
    EXPECT_TRUE(racer.damage.empty());
}

} // namespace

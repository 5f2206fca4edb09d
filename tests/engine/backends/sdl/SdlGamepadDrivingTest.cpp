/*
 * Drives the player's car from input that enters at SDL and checks the steering value that comes
 * out at the car. The fixture starts a drive session on top of the window, input and platform its
 * base class sets up, so a frame carries a virtual pad's or a key's state through the engine to
 * the car's inputs. The tests read that steering value, and the pad test also checks whether
 * InputManager counts a gamepad as active.
 */
#include "cars/CarsComponents.h"
#include "cars/controller/CarController.h"
#include "cars/modules/Inputs.h"
#include "engine/backends/sdl/SdlInputTest.h"
#include "engine/backends/sdl/VirtualPad.h"
#include "foundation/input/InputManager.h"
#include "race/RaceComponents.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "tools/DriveSession.h"

#include <string>

namespace {

// The player's car on the test road, driven through SDL by whatever the test plugs in.
class SdlDrivingTest : public sdl_test::SdlInputTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that whatever starts there already sees the temporary
        // folder.
        environment.Set("TRELUNE_DATA_DIR", folder.Path().c_str());
        SdlInputTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        Module::Cars::RegisterCarsComponents();
        Module::Core::RegisterRaceComponents();
        // InputManager's state is static and outlives a fixture, so it is reset here and again in
        // TearDown to keep a pad from one test out of the next.
        InputManager::ResetState();
        Module::Cars::DriveSetup setup;
        setup.playerInput = true;
        std::string error;
        ASSERT_TRUE(session.Start(setup, error)) << error;
    }

    void TearDown() override {
        InputManager::ResetState();
        SdlInputTest::TearDown();
    }

    float Steering() const { return session.Car(0).inputs->steeringInput; }

    testing_support::TempFolder folder;
    testing_support::ScopedEnvironment environment;
    Module::Cars::DriveSession session;
};

TEST_F(SdlDrivingTest, PadConnectedWhileDrivingSteersTheCarWithItsStick) {
    for (int i = 0; i < 25; ++i) {
        Frame();
    }
    EXPECT_FALSE(InputManager::GetGamepadActive());
    sdl_test::VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    Frame();
    EXPECT_TRUE(InputManager::GetGamepadActive());
    // Plugging in alone must not turn the wheel.
    EXPECT_FLOAT_EQ(Steering(), 0.0f);

    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_GT(Steering(), 0.9f);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_LT(Steering(), -0.9f);

    pad.Unplug();
    Frame();
    EXPECT_FALSE(InputManager::GetGamepadActive());
}

TEST_F(SdlDrivingTest, KeyboardArrowsSteerWithoutAPad) {
    // No release is pushed, so the key stays held through all fifty frames.
    backend_test::PushKey(SDL_SCANCODE_LEFT, true);
    for (int i = 0; i < 50; ++i) {
        Frame();
    }
    EXPECT_LT(Steering(), -0.5f);
}

} // namespace

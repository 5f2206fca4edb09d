/*
 * Drives the touch controls with simulated fingers and checks the state they leave in
 * InputManager. The button tests cover two controls held at once and buttons that vanish or go
 * inactive while held. The wheel tests cover the conversion from angle to steering, the dead zone,
 * the hold and the stop. A touch takes effect when a frame runs, so each change of a finger is
 * followed by RunFrames before the result is read.
 */
#include "hud/HudFixture.h"

#include "engine/core/Transform.h"
#include "hud/controls/CameraChangeButton.h"
#include "hud/controls/HoldButtons.h"
#include "hud/controls/SteeringWheel.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

namespace {

using namespace Module::UI;

// The two places are 800 units apart and AddControl makes sprites 100 wide, so the controls never
// overlap and each finger hits just one.
class TouchButtonsTest : public HudFixture {
protected:
    static constexpr engine::Vector2 Left{-400.0f, -200.0f};
    static constexpr engine::Vector2 Right{400.0f, -200.0f};

    // The left and right buttons set separate flags, and either one is enough to hold the gas.
    static bool GasHeld() { return InputManager::Gas1Pressed || InputManager::Gas2Pressed; }
};

TEST_F(TouchButtonsTest, TwoThrottleButtonsHoldTheGasUntilBothAreReleased) {
    ThrottleButton& left = AddControl<ThrottleButton>("GasL", Left, 8);
    // isLeft decides the flag: this button drives Gas1Pressed, the other, left at its default,
    // Gas2Pressed.
    left.isLeft = true;
    AddControl<ThrottleButton>("GasR", Right, 9);
    input->BeginTouch(0, ScreenOf(Left));
    input->BeginTouch(1, ScreenOf(Right));
    RunFrames(1);
    EXPECT_TRUE(InputManager::Gas1Pressed);
    EXPECT_TRUE(InputManager::Gas2Pressed);
    input->EndTouch(0);
    RunFrames(1);
    EXPECT_FALSE(InputManager::Gas1Pressed);
    EXPECT_TRUE(GasHeld()) << "the right source still holds the gas";
    EXPECT_TRUE(InputManager::Sample().gasPressed);
    input->EndTouch(1);
    RunFrames(1);
    EXPECT_FALSE(GasHeld());
}

// Steering and brake sit under different fingers, and one sample has to carry both: full left as
// -1 and the brake from the right-hand source.
TEST_F(TouchButtonsTest, TwoFingersHoldSteeringAndBrakeTogether) {
    SteeringButton& steer = AddControl<SteeringButton>("SteerL", Left, 1);
    steer.isLeft = true;
    AddControl<BrakeButton>("BrakeR", Right, 4);
    input->BeginTouch(0, ScreenOf(Left));
    input->BeginTouch(1, ScreenOf(Right));
    RunFrames(1);
    const CarControls controls = InputManager::Sample();
    EXPECT_EQ(controls.steerRaw, -1.0f);
    EXPECT_TRUE(controls.brakePressed);
    EXPECT_TRUE(InputManager::Brake2Pressed);
}

TEST_F(TouchButtonsTest, AButtonHiddenOrDestroyedWhileHeldLetsGo) {
    // The first pass disables the held button, the second destroys its object.
    for (const bool destroy : {false, true}) {
        BrakeButton& brake = AddControl<BrakeButton>("Brake", Left, 3);
        brake.isLeft = true;
        input->BeginTouch(0, ScreenOf(Left));
        RunFrames(1);
        ASSERT_TRUE(InputManager::Brake1Pressed);
        if (destroy) {
            engine::Destroy(&brake.GetSceneObject());
        } else {
            brake.SetEnabled(false);
        }
        // The finger is still down here, so the flag can only have dropped because the button went
        // away, not because of a release.
        RunFrames(1);
        EXPECT_FALSE(InputManager::Brake1Pressed) << (destroy ? "destroyed" : "hidden");
        input->EndTouch(0);
        RunFrames(1);
        engine::Destroy(&brake.GetSceneObject());
        RunFrames(1);
    }
}

// The finger is lifted while the button is inactive, so the gas flag stays set. Once active again,
// the button notices within a frame that nothing touches it and lets go, without a new touch.
TEST_F(TouchButtonsTest, AnInactiveButtonNeitherPressesNorReleasesUntilActiveAgain) {
    ThrottleButton& gas = AddControl<ThrottleButton>("Gas", Left, 8);
    gas.isLeft = true;
    input->BeginTouch(0, ScreenOf(Left));
    RunFrames(1);
    gas.active = false;
    input->EndTouch(0);
    RunFrames(1);
    EXPECT_TRUE(InputManager::Gas1Pressed) << "no release while inactive";
    gas.active = true;
    RunFrames(1);
    EXPECT_FALSE(InputManager::Gas1Pressed);
}

// A wheel angle and the steering expected from it.
struct WheelCase {
    float angle;
    float steering;
};

// Needs no HUD fixture, because SteeringOf is static and is called without a scene or a wheel.
class WheelSteeringTest : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelSteeringTest, TheWheelAngleGivesSteeringInHundredths) {
    EXPECT_FLOAT_EQ(SteeringWheel::SteeringOf(GetParam().angle), GetParam().steering);
}

// 60 degrees give full steering, so 30 give 0.5. The small angle shows the rounding: -0.5 / 60 is
// about -0.008, and the expected result is -0.01 and not 0.
INSTANTIATE_TEST_SUITE_P(Angles, WheelSteeringTest,
                         testing::Values(WheelCase{60.0f, 1.0f}, WheelCase{30.0f, 0.5f}, WheelCase{-0.5f, -0.01f},
                                         WheelCase{-60.0f, -1.0f}, WheelCase{0.0f, 0.0f}));

// Puts up one wheel that is ready to be turned.
class SteeringWheelTest : public TouchButtonsTest {
protected:
    void SetUp() override {
        TouchButtonsTest::SetUp();
        // Every move of a finger is a drag, so the wheel sees each point.
        engine::UICamera::touchDragThreshold = 0.5f;
        Settings().wheelSens = 100;
        wheel = &AddControl<SteeringWheel>("Wheel", Centre, 1);
        // Enlarged from the 100 x 60 that AddControl gives, so that a touch begun 100 pixels from
        // the centre still lands on the wheel.
        wheel->GetSceneObject().GetComponent<UIOstrelSprite>()->SetDimensions(400, 400);
        // The wheel measures its centre only after this delay, and the angles of later touches are
        // taken around that centre.
        RunSeconds(SteeringWheel::CentreDelay + 0.1f);
    }

    void TearDown() override {
        // The threshold is static and would carry over into later tests, so the old value is put
        // back.
        engine::UICamera::touchDragThreshold = dragThreshold;
        TouchButtonsTest::TearDown();
    }

    // The offset is in screen pixels from the wheel's centre, not in UI units, with y pointing up.
    static engine::Vector2 Screen(engine::Vector2 offset) { return ScreenOf(Centre) + offset; }

    static constexpr engine::Vector2 Centre{-300.0f, -100.0f};
    SteeringWheel* wheel = nullptr;
    // Initialised when the fixture is constructed, before SetUp changes the threshold, so it holds
    // the value to restore.
    const float dragThreshold = engine::UICamera::touchDragThreshold;
};

TEST_F(SteeringWheelTest, TheCentreIsMeasuredInScreenPixelsASecondAfterEnabling) {
    EXPECT_EQ(wheel->wheelCenter, ScreenOf(Centre));
}

TEST_F(SteeringWheelTest, ADragInsideTheDeadZoneTurnsNothingAndLeavingItCausesNoJump) {
    // The three points lie about 10, 14 and 16 pixels from the centre, all inside the dead zone of
    // 20.
    input->BeginTouch(0, Screen({0.0f, 10.0f}));
    RunFrames(1);
    // Within 20 px of the centre the reference angle follows the touch, the wheel stays.
    input->MoveTouch(0, Screen({10.0f, 10.0f}));
    RunFrames(1);
    input->MoveTouch(0, Screen({-10.0f, 12.0f}));
    RunFrames(1);
    ASSERT_TRUE(wheel->isHold);
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.0f);
    // The reference angle has followed the finger to its last point, so the next drag is measured
    // from there.
    EXPECT_FLOAT_EQ(wheel->wheelTempAngle, wheel->AngleAround(Screen({-10.0f, 12.0f})));
    // Out of the dead zone along the same line: no turn.
    input->MoveTouch(0, Screen({-30.0f, 36.0f}));
    RunFrames(1);
    EXPECT_NEAR(wheel->wheelAngle, 0.0f, 1e-3f);
}

// The finger never moves, so no drag begins and none can end. The hold outlasts the release, and
// the angle stays at zero.
TEST_F(SteeringWheelTest, ATapWithoutADragKeepsTheHold) {
    input->BeginTouch(0, Screen({0.0f, 100.0f}));
    RunFrames(1);
    input->EndTouch(0);
    RunFrames(2);
    EXPECT_TRUE(wheel->isHold) << "only a drag's end lets go";
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.0f);
}

TEST_F(SteeringWheelTest, TurningClockwiseSteersRightUpToTheStop) {
    // Chosen so that the sampled steering comes from the wheel.
    Settings().steeringControl = SteeringControl::Wheel;
    input->BeginTouch(0, Screen({0.0f, 100.0f}));
    RunFrames(1);
    // The points run clockwise on a circle of radius 100, since 60 and 80 give 100. From the top
    // they stand at about 37, 90 and 143 degrees, and the last turn ends on the stop instead of
    // going past it.
    input->MoveTouch(0, Screen({60.0f, 80.0f}));
    RunFrames(1);
    input->MoveTouch(0, Screen({100.0f, 0.0f}));
    RunFrames(1);
    EXPECT_GT(wheel->wheelAngle, 0.0f);
    input->MoveTouch(0, Screen({60.0f, -80.0f}));
    RunFrames(1);
    EXPECT_FLOAT_EQ(wheel->wheelAngle, SteeringWheel::maxAngle);
    EXPECT_FLOAT_EQ(InputManager::Sample().steer, 1.0f);
    input->EndTouch(0);
    RunFrames(2);
    // This release ends a real drag, unlike a tap, so the wheel lets go and the steering is back
    // at zero two frames later.
    EXPECT_FALSE(wheel->isHold);
    EXPECT_FLOAT_EQ(InputManager::Sample().steer, 0.0f);
}

// The first text is read after one frame and three clicks follow, so the fourth entry shows the
// step from "3" back to "1".
TEST_F(TouchButtonsTest, TheCameraButtonCyclesItsLabelThroughTheThreeAngles) {
    CameraChangeButton& camera = AddControl<CameraChangeButton>("Camera", Left);
    engine::SceneObject& text = AddChild(camera.GetSceneObject(), "Label");
    camera.label = &text.AddComponent<UIOstrelLabel>();
    RunFrames(1);
    std::vector<std::string> shown{camera.label->Text()};
    for (int click = 0; click < 3; ++click) {
        camera.ButtonClick();
        shown.push_back(camera.label->Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "1"}));
}

} // namespace

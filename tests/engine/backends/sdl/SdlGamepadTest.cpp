/*
 * Checks a gamepad's way from SDL to the engine's input: connection events, joystick names, and
 * axes and buttons read by name. A virtual pad is plugged in and changed between frames, and the
 * tests look at the result only after Frame(), since that is when SDL's events are drained. The
 * fixture records the connection events the engine raises, in order, so a test can compare the
 * disconnect with the connect before it.
 */
#include "engine/backends/sdl/SdlInputTest.h"
#include "engine/backends/sdl/VirtualPad.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <vector>

namespace {

using engine::Input;
using sdl_test::SdlInputTest;
using sdl_test::VirtualPad;

class SdlGamepadTest : public SdlInputTest {
protected:
    void SetUp() override {
        SdlInputTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Added after the base SetUp has run its first frame, so events from start-up are not
        // recorded.
        Input::AddGamepadHandler([this](const Input::GamepadEvent& event) { events.push_back(event); });
    }

    std::vector<Input::GamepadEvent> events;
};

TEST_F(SdlGamepadTest, PadPluggedInWhileRunningRaisesTheConnectEventAndUnpluggingTheDisconnect) {
    Frame();
    ASSERT_TRUE(events.empty());
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    ASSERT_TRUE(pad.IsGameController());
    Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].connected);
    ASSERT_EQ(Input::GetJoystickNames().size(), 1u);
    EXPECT_EQ(Input::GetJoystickNames()[0], events[0].name);

    pad.Unplug();
    Frame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[1].connected);
    // The id is what ties a disconnect to its connect, so it must be the same in both.
    EXPECT_EQ(events[1].id, events[0].id);
    EXPECT_EQ(Input::GetJoystickNames()[0], "");
}

TEST_F(SdlGamepadTest, SticksTriggersButtonsAndDpadReadByTheEngineNames) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    Frame();
    // SDL's axis range is lopsided. -32768 / 32767 would be about -1.00003, outside the tolerance
    // of EXPECT_FLOAT_EQ, yet both this value and -32767 below must read as a full 1 in size.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Left_Stick_Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Left_Stick_Vertical"), 1.0f); // up
    EXPECT_FLOAT_EQ(Input::GetAxis("Right_Trigger"), 1.0f);
    // No button was pressed for this: the trigger's axis alone must also read as a button, and
    // letting the axis return to 0 must release it.
    EXPECT_TRUE(Input::GetButton("Right_Trigger_Button"));
    EXPECT_TRUE(Input::GetButtonDown("A"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Dpad_Horizontal"), -1.0f);

    pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("A"));
    EXPECT_FALSE(Input::GetButton("Right_Trigger_Button"));
}

} // namespace

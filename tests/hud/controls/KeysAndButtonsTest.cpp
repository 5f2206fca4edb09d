/*
 * Checks that each driving key gives the car the same input as its on-screen control. Every case
 * creates one button, takes an idle reading, then one with the key held and one with a finger on
 * the button, and compares them. The readings come from InputManager::Sample and are reduced to
 * fields that do not depend on how many frames have passed.
 */
#include "hud/HudFixture.h"

#include "engine/input/Key.h"
#include "hud/controls/HoldButtons.h"
#include "hud/controls/TurboButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace Module::UI;

// One key with its matching control. The name also becomes part of the test's name.
struct ControlCase {
    const char* name;
    engine::Key key;
    // Adds the on-screen control that does what the key does; answers it.
    std::function<TouchButton&(HudFixture&)> addButton;
};

// What the car reads from a control, without the smoothing that moves with the frames.
struct Reading {
    bool gasPressed;
    bool brakePressed;
    float steerRaw;
    bool handbrake;
    bool turbo;
    friend bool operator==(const Reading&, const Reading&) = default;
};

Reading Read(const CarControls& controls) {
    return {controls.gasPressed, controls.brakePressed, controls.steerRaw, controls.handbrake, controls.turbo};
}

class KeysAndButtonsTest : public HudFixture, public testing::WithParamInterface<ControlCase> {
public:
    // Public because the free function Left, outside the class, puts the control here.
    static constexpr engine::Vector2 Place{0.0f, -200.0f};

protected:
    void SetUp() override {
        HudFixture::SetUp();
        // With the automatic throttle and handbrake off, gas and handbrake in a reading come from
        // the key or button under test. This follows the base set-up, which empties the data
        // folder and installs the data services.
        Settings().autoThrottle = false;
        Settings().autoHandbrake = false;
    }
    // The control held (a key from one frame, a finger for one frame), read as the car reads it.
    Reading ByKey(engine::Key key) {
        // Sampled while the key is still down. The two frames after the release let the input
        // settle, so the touch reading does not inherit the key's state.
        input->Press(key);
        RunFrames(1);
        const Reading reading = Read(InputManager::Sample());
        input->Release(key);
        RunFrames(2);
        return reading;
    }
    Reading ByButton() {
        input->BeginTouch(0, ScreenOf(Place));
        RunFrames(1);
        const Reading reading = Read(InputManager::Sample());
        input->EndTouch(0);
        RunFrames(2);
        return reading;
    }
};

TEST_P(KeysAndButtonsTest, AKeyGivesTheCarWhatItsOnScreenControlGives) {
    TouchButton& button = GetParam().addButton(*this);
    RunFrames(1);
    // Needed for the turbo button, which otherwise waits for its charge.
    button.SetInteractable(true);
    const Reading idle = Read(InputManager::Sample());
    const Reading key = ByKey(GetParam().key);
    const Reading touch = ByButton();
    // Without this check, a key and a button that both did nothing would count as equal.
    EXPECT_NE(key, idle) << "the key does something";
    EXPECT_EQ(key, touch);
}

// Sets isLeft only on controls that have such a member, so one helper serves steering, gas and
// brake as well as handbrake and turbo.
template <typename Control> TouchButton& Left(HudFixture& screen, std::uint8_t key) {
    auto& control = screen.AddControl<Control>("Control", KeysAndButtonsTest::Place, key);
    if constexpr (requires { control.isLeft; }) {
        control.isLeft = true;
    }
    return control;
}

// The last argument names each test after its case, such as Gas or SteerLeft; googletest needs
// these names to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Controls, KeysAndButtonsTest,
    testing::Values(ControlCase{"Gas", engine::Key::UpArrow,
                                [](HudFixture& s) -> TouchButton& { return Left<ThrottleButton>(s, 8); }},
                    ControlCase{"Brake", engine::Key::DownArrow,
                                [](HudFixture& s) -> TouchButton& { return Left<BrakeButton>(s, 3); }},
                    ControlCase{"SteerLeft", engine::Key::LeftArrow,
                                [](HudFixture& s) -> TouchButton& { return Left<SteeringButton>(s, 1); }},
                    ControlCase{"Handbrake", engine::Key::Space,
                                [](HudFixture& s) -> TouchButton& { return Left<HandbrakeButton>(s, 6); }},
                    ControlCase{"Turbo", engine::Key::LeftShift,
                                [](HudFixture& s) -> TouchButton& { return Left<TurboButton>(s, 5); }}),
    [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

} // namespace

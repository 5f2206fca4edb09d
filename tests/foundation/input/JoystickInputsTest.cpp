/*
 * Checks how a gamepad key name, alone or in a map entry with a direction, is turned into an axis
 * value, a held state or a press. It also covers GamepadButtonMap, which assigns such entries to
 * the car's actions, and its saved JSON form. Tests that read a device set the scripted pad and
 * then run a frame before reading, while those for names and maps need no device at all.
 */
#include "InputLayerTest.h"
#include "engine/core/JsonRead.h"

#include <string>
#include <vector>

namespace {

using input_layer_test::InputLayerTest;
using Map = GamepadButtonMap::Map;

// One reading: the map entry under test, the raw axis position and the value the entry should
// give.
struct AxisCase {
    Map entry;
    float axis;
    float expected;
};

TEST_F(InputLayerTest, AxisEntriesReadOnlyTheirHalf) {
    const int pad = scripted->ConnectGamepad("Pad");
    // The sign of the entry's value picks the half: 1 passes 0.7 and turns -0.5 into 0, -1 passes
    // -0.5 and turns 0.5 into 0. With direction 0 neither half is read.
    const std::vector<AxisCase> cases = {
        {{"Left_Trigger", 1.0f}, -0.5f, 0.0f},         {{"Left_Trigger", 1.0f}, 0.7f, 0.7f},
        {{"Left_Trigger", -1.0f}, -0.5f, -0.5f},       {{"Left_Trigger", -1.0f}, 0.5f, 0.0f},
        {{"Left_Stick_Horizontal", 0.0f}, 0.8f, 0.0f}, {{"Left_Stick_Horizontal", 0.0f}, -0.8f, 0.0f},
        {{"Left_Stick_Horizontal", 1.0f}, 0.0f, 0.0f},
    };
    for (const AxisCase& c : cases) {
        scripted->SetAxis(pad, c.entry.Key, c.axis);
        NextFrame();
        SCOPED_TRACE(c.entry.Key + " " + std::to_string(c.entry.Value) + " at " + std::to_string(c.axis));
        EXPECT_FLOAT_EQ(JoystickInputs::GetAxis(c.entry), c.expected);
        EXPECT_FLOAT_EQ(JoystickInputs::GetAxis(c.entry.Key), c.axis); // by name: the whole axis
        // The button state is judged on the half that was read, not on the raw axis: -0.5 on a
        // positive entry reads 0 and is not pressed. Exactly 0.2 would not count either.
        EXPECT_EQ(JoystickInputs::GetButton(c.entry), c.expected > 0.2f || c.expected < -0.2f);
    }
}

TEST_F(InputLayerTest, ButtonEntriesIgnoreTheDirectionAndUnknownKeysReadNothing) {
    const int pad = scripted->ConnectGamepad("Pad");
    scripted->PressButton(pad, "A");
    // Held on the pad, so the zeros expected below mean that the name is unknown, not that the
    // button is up.
    scripted->PressButton(pad, "Button8");
    NextFrame();
    // A button has no halves, so direction -1 still gives 1 and direction 0 still counts as
    // pressed.
    EXPECT_FLOAT_EQ(JoystickInputs::GetAxis(Map{"A", -1.0f}), 1.0f);
    EXPECT_TRUE(JoystickInputs::GetButton(Map{"A", 0.0f}));
    EXPECT_FLOAT_EQ(JoystickInputs::GetAxis("A"), 1.0f);
    for (const std::string key : {"Button8", "Banana", ""}) {
        SCOPED_TRACE(key);
        EXPECT_FLOAT_EQ(JoystickInputs::GetAxis(Map{key, 1.0f}), 0.0f);
        EXPECT_FALSE(JoystickInputs::GetButton(Map{key, 1.0f}));
        EXPECT_FALSE(JoystickInputs::GetButtonDown(key));
        EXPECT_FLOAT_EQ(JoystickInputs::GetAxis(key), 0.0f);
    }
}

// A button goes down once per press; an axis counts as going down in every frame it is held beyond 0.2.
TEST_F(InputLayerTest, AnAxisReadsDownInEveryFrameItIsHeld) {
    const int pad = scripted->ConnectGamepad("Pad");
    // Device state set before a frame, and what GetButtonDown must report in that frame.
    struct Frame {
        float trigger;
        bool bumper;
        bool triggerDown;
        bool bumperDown;
    };
    // The trigger at 0.1 and at exactly 0.2 is not down, while -0.3 is, since the limit applies to
    // the size and not the sign. The bumper reports down in frame 0 and again in frame 4, after
    // its release in frame 3.
    const std::vector<Frame> frames = {
        {0.1f, true, false, true},   {0.5f, true, true, false}, {0.9f, true, true, false},
        {-0.3f, false, true, false}, {0.2f, true, false, true},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        scripted->SetAxis(pad, "Left_Trigger", frames[i].trigger);
        frames[i].bumper ? scripted->PressButton(pad, "Right_Bumper") : scripted->ReleaseButton(pad, "Right_Bumper");
        NextFrame();
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(JoystickInputs::GetButtonDown("Left_Trigger"), frames[i].triggerDown);
        EXPECT_EQ(JoystickInputs::GetButtonDown("Right_Bumper"), frames[i].bumperDown);
    }
}

TEST(JoystickInputs, NamesShownToThePlayer) {
    EXPECT_EQ(JoystickInputs::GetName("Back"), "Back Button");
    EXPECT_EQ(JoystickInputs::GetName("Left_Stick_Push"), "LA Push");
    EXPECT_EQ(JoystickInputs::GetName("Right_Trigger_Button"), "R2");
    // A name without a display text is returned as it is.
    EXPECT_EQ(JoystickInputs::GetName("Axis12"), "Axis12");
    EXPECT_EQ(JoystickInputs::GetName(""), "");
}

// The camera key is optional, but a map without a gas key is refused, as is a default-constructed
// map with empty keys.
TEST(GamepadButtonMap, ValidWithoutACameraKeyButNotWithoutGas) {
    GamepadButtonMap map = JoystickInputs::defaultMap;
    EXPECT_TRUE(map.IsValid());
    map.switchCamera.Key.clear();
    EXPECT_TRUE(map.IsValid());
    map.gas.Key.clear();
    EXPECT_FALSE(map.IsValid());
    EXPECT_FALSE(GamepadButtonMap{}.IsValid());
}

TEST(GamepadButtonMap, DpadUseAndEntriesByAction) {
    GamepadButtonMap map = JoystickInputs::defaultMap;
    EXPECT_FALSE(map.IsDPadSteering());
    EXPECT_FALSE(map.IsDpadCustomized());
    map.turbo.Key = "Dpad_Horizontal";
    EXPECT_FALSE(map.IsDPadSteering());
    // Any use by turbo counts as customized, whereas IsDPadSteering looks at the steering entry.
    // InputManager's D-pad fallback for steering depends on this difference.
    EXPECT_TRUE(map.IsDpadCustomized());
    map.steering.Key = "Dpad_Horizontal";
    EXPECT_TRUE(map.IsDPadSteering());

    const GamepadButtonMap& defaults = JoystickInputs::defaultMap;
    EXPECT_EQ(defaults.GetButtonByAction(GamepadButtonAction::Steering).Key, "Left_Stick_Horizontal");
    EXPECT_EQ(defaults.GetButtonByAction(GamepadButtonAction::Brake).Key, "Left_Trigger");
    EXPECT_EQ(defaults.GetButtonByAction(GamepadButtonAction::Handbrake).Key, "A");
    EXPECT_EQ(defaults.GetButtonByAction(GamepadButtonAction::SwitchCamera).Key, "Y");
    EXPECT_EQ(defaults.GetButtonByAction(GamepadButtonAction::Turbo).Key, "Right_Bumper");
    EXPECT_EQ(defaults.GetButtonByAction(GamepadButtonAction::Gas).Key, "Right_Trigger");
    // A value outside the enumeration falls back to the gas entry instead of failing.
    EXPECT_EQ(defaults.GetButtonByAction(static_cast<GamepadButtonAction>(42)).Key, "Right_Trigger");
}

TEST(GamepadButtonMap, SavedFormKeepsEveryEntryToleratesGapsAndRefusesWrongTypes) {
    const engine::Json saved = JoystickInputs::defaultMap;
    EXPECT_EQ(saved["turbo"], (engine::Json{{"Key", "Right_Bumper"}, {"Value", 1.0f}}));
    // One entry for each of the six actions.
    EXPECT_EQ(saved.size(), 6u);
    const auto read = saved.get<GamepadButtonMap>();
    EXPECT_EQ(read.steering.Key, "Left_Stick_Horizontal");
    EXPECT_FLOAT_EQ(read.steering.Value, 0.0f);
    EXPECT_EQ(read.gas.Key, "Right_Trigger");

    // A null key, a null entry and a missing value all read as defaults: an empty key and 0.
    // Actions that are absent, such as steering, are no error either.
    const auto partial = engine::Json{{"gas", {{"Key", nullptr}}}, {"brake", nullptr}, {"turbo", {{"Key", "B"}}}}
                             .get<GamepadButtonMap>();
    EXPECT_EQ(partial.turbo.Key, "B");
    EXPECT_TRUE(partial.gas.Key.empty());
    EXPECT_FLOAT_EQ(partial.gas.Value, 0.0f);
    EXPECT_TRUE(partial.brake.Key.empty());
    // Reading succeeds with gaps, so callers have to check IsValid before using the map; here the
    // gas key is empty.
    EXPECT_FALSE(partial.IsValid());

    // A gap is an older or partial map; a value of the wrong type is damage.
    for (const engine::Json& damaged :
         {engine::Json{{"brake", 3}}, engine::Json{{"gas", {{"Value", "x"}}}}, engine::Json{{"turbo", {{"Key", 7}}}}}) {
        EXPECT_THROW(damaged.get<GamepadButtonMap>(), engine::JsonReadError) << damaged.dump();
    }
}

} // namespace

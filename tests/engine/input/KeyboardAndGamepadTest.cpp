/*
 * Checks keys, gamepad buttons, axes, connection events and the timing of input against a scripted
 * back end. A change made on the script shows in Input once a frame has run, so the tests act, run
 * a frame and then read. Buttons and axes are read by name over all connected pads together, and a
 * name that is not known reads as released or zero. One table of frames serves keys and buttons
 * alike, since both follow the same rules for edges.
 */
#include "InputFixture.h"
#include "engine/input/InputNames.h"
#include "engine/time/Time.h"
#include "support/LogCapture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::Key;
using input_test::InputTest;

enum class Act { None, Press, Release };

// One frame of the script: the act done before the frame runs, then the three readings expected
// after it.
struct EdgeFrame {
    Act act;
    bool held;
    bool down;
    bool up;
};

// Down and up last exactly one frame; pressing a held control or releasing a free one changes nothing.
const std::vector<EdgeFrame> EdgeScript = {
    {Act::Press, true, true, false},    {Act::None, true, false, false},    {Act::Press, true, false, false},
    {Act::Release, false, false, true}, {Act::None, false, false, false},   {Act::Release, false, false, false},
    {Act::Press, true, true, false},    {Act::Release, false, false, true}, {Act::None, false, false, false},
};

// One control reduced to a name, a switch and three readings, so that RunEdgeScript need not know
// whether it is a key or a button.
struct Control {
    std::string name;
    std::function<void(bool pressed)> set;
    std::function<bool()> held;
    std::function<bool()> down;
    std::function<bool()> up;
};

// Plays EdgeScript on one control. Frames 0 to 3 press, wait, press again and release: down is
// true in frame 0 alone and up in frame 3 alone. The script ends with the control free for a whole
// frame, so the next control in a caller's loop starts with no press or edge left over.
void RunEdgeScript(const Control& control) {
    for (std::size_t frame = 0; frame < EdgeScript.size(); ++frame) {
        const EdgeFrame& step = EdgeScript[frame];
        if (step.act != Act::None) {
            control.set(step.act == Act::Press);
        }
        engine::FrameLoop::RunFrames(1, 0.02f);
        // Adds the control and frame to the failures below, which would otherwise all point at the
        // same three lines.
        SCOPED_TRACE(control.name + ", frame " + std::to_string(frame));
        EXPECT_EQ(control.held(), step.held);
        EXPECT_EQ(control.down(), step.down);
        EXPECT_EQ(control.up(), step.up);
    }
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    for (Key key : {Key::Space, Key::Escape, Key::Return, Key::LeftShift, Key::W, Key::UpArrow}) {
        // The lambdas hold the loop's key by reference, which is sound because RunEdgeScript
        // finishes with them before the loop moves on.
        RunEdgeScript({"key " + std::to_string(static_cast<int>(key)),
                       [&](bool pressed) { pressed ? scripted->Press(key) : scripted->Release(key); },
                       [&] { return Input::GetKey(key); }, [&] { return Input::GetKeyDown(key); },
                       [&] { return Input::GetKeyUp(key); }});
    }
}

TEST_F(InputTest, GamepadButtonEdgesLastOneFrame) {
    const int pad = scripted->ConnectGamepad("Pad");
    // Button8 and Button19 are the two ends of the numbered buttons; Button20 is refused in a
    // later test.
    for (std::string name : {"A", "Back", "Right_Bumper", "Left_Trigger_Button", "Button8", "Button19"}) {
        RunEdgeScript(
            {name,
             [&](bool pressed) { pressed ? scripted->PressButton(pad, name) : scripted->ReleaseButton(pad, name); },
             [&] { return Input::GetButton(name); }, [&] { return Input::GetButtonDown(name); },
             [&] { return Input::GetButtonUp(name); }});
    }
}

// The keys held together in one frame and the value each axis must then give.
struct KeyAxisCase {
    std::vector<Key> held;
    float horizontal;
    float vertical;
};

// InputTest is not itself a parameterized fixture, so the parameter comes in through
// WithParamInterface as a second base.
class KeyAxisTable : public InputTest, public testing::WithParamInterface<KeyAxisCase> {};

// Opposite keys cancel and keys of the same direction do not add up: LeftArrow with D gives -1 + 1
// = 0, while RightArrow with D gives 1, not 2. GetAxis must equal GetAxisRaw after a single frame,
// so a key axis reaches its full value at once, with no easing.
TEST_P(KeyAxisTable, ArrowsAndWasdGiveWholeSteps) {
    for (Key key : GetParam().held) {
        scripted->Press(key);
    }
    NextFrame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), GetParam().horizontal);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), GetParam().vertical);
    EXPECT_EQ(Input::GetAxis("Horizontal"), GetParam().horizontal);
    EXPECT_EQ(Input::GetAxis("Vertical"), GetParam().vertical);
}

// The first row holds nothing and the last holds keys that belong to neither axis, so both must
// read zero.
INSTANTIATE_TEST_SUITE_P(Keys, KeyAxisTable,
                         testing::Values(KeyAxisCase{{}, 0, 0}, KeyAxisCase{{Key::RightArrow}, 1, 0},
                                         KeyAxisCase{{Key::D}, 1, 0}, KeyAxisCase{{Key::LeftArrow}, -1, 0},
                                         KeyAxisCase{{Key::A}, -1, 0}, KeyAxisCase{{Key::LeftArrow, Key::D}, 0, 0},
                                         KeyAxisCase{{Key::RightArrow, Key::D}, 1, 0},
                                         KeyAxisCase{{Key::UpArrow}, 0, 1}, KeyAxisCase{{Key::W}, 0, 1},
                                         KeyAxisCase{{Key::S}, 0, -1}, KeyAxisCase{{Key::DownArrow, Key::W}, 0, 0},
                                         KeyAxisCase{{Key::A, Key::S}, -1, -1},
                                         KeyAxisCase{{Key::Space, Key::Return}, 0, 0}));

TEST_F(InputTest, KeyAxesFollowReleases) {
    scripted->Press(Key::D);
    NextFrame();
    scripted->Release(Key::D);
    NextFrame();
    // One frame after the release is enough; the value does not glide back to zero.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, ScrollWheelCountsForOneFrame) {
    scripted->Scroll(1.0f);
    // Scrolls made before the same frame add up, 1.0 + 0.5 = 1.5, and the next frame starts again
    // from zero.
    scripted->Scroll(0.5f);
    NextFrame();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 1.5f);
    NextFrame();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, GamepadAxesReadTheLargestMagnitudeOverPads) {
    const int first = scripted->ConnectGamepad("First");
    const int second = scripted->ConnectGamepad("Second");
    // Sizes are compared without the sign but the sign is kept: 0.8 beats 0.3, so the result is
    // -0.8. A plain maximum would give 0.3.
    EXPECT_TRUE(scripted->SetAxis(first, "Left_Trigger", 0.3f));
    EXPECT_TRUE(scripted->SetAxis(second, "Left_Trigger", -0.8f));
    EXPECT_TRUE(scripted->SetAxis(second, "Axis28", 0.25f));
    NextFrame();
    EXPECT_EQ(Input::GetAxis("Left_Trigger"), -0.8f);
    EXPECT_EQ(Input::GetAxisRaw("Axis28"), 0.25f);
    EXPECT_EQ(Input::GetAxis("Right_Trigger"), 0.0f);

    // A pad that has gone no longer counts, so the first pad's 0.3 comes through and the axis only
    // the second pad had moved falls to zero.
    scripted->DisconnectGamepad(second);
    NextFrame();
    EXPECT_EQ(Input::GetAxis("Left_Trigger"), 0.3f);
    EXPECT_EQ(Input::GetAxis("Axis28"), 0.0f);
}

TEST_F(InputTest, AButtonStaysHeldWhileAnyPadHoldsIt) {
    const int first = scripted->ConnectGamepad("First");
    const int second = scripted->ConnectGamepad("Second");
    scripted->PressButton(first, "A");
    NextFrame();
    scripted->PressButton(second, "A");
    NextFrame();
    // Edges come from the state of all pads together. The button was already held on the first
    // pad, so the second press is no new down, and below, the first release is no up while the
    // second pad still holds it.
    EXPECT_FALSE(Input::GetButtonDown("A"));
    scripted->ReleaseButton(first, "A");
    NextFrame();
    EXPECT_TRUE(Input::GetButton("A"));
    EXPECT_FALSE(Input::GetButtonUp("A"));
}

TEST_F(InputTest, UnknownNamesReadNothingAndAreLoggedOnce) {
    testing_support::LogCapture log;
    const int pad = scripted->ConnectGamepad("Pad");
    EXPECT_FALSE(scripted->SetAxis(pad, "Axis8", 1.0f)); // the generic axes start at 9
    EXPECT_FALSE(scripted->PressButton(pad, "Button20"));
    EXPECT_FALSE(scripted->PressButton(pad, "Left_Trigger")); // an axis, not a button
    EXPECT_FALSE(scripted->SetAxis(pad + 1, "Axis9", 1.0f));  // no such pad
    NextFrame();
    // Each of the four refused calls logs one error. The count is kept so that the errors from the
    // reads below can be told apart from these.
    const int errorsFromScript = log.Count(engine::LogLevel::Error);
    EXPECT_EQ(errorsFromScript, 4);

    // These are twelve reads but only two unknown names, and each name is logged once however
    // often it is read. "Jump" also counts once although it is asked for both as an axis and as a
    // button.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
        EXPECT_FALSE(Input::GetButton("Jump"));
        EXPECT_FALSE(Input::GetButtonDown("A_Button"));
        EXPECT_FALSE(Input::GetButtonUp("A_Button"));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error) - errorsFromScript, 2);
    EXPECT_TRUE(log.Contains("\"Jump\""));
}

TEST_F(InputTest, EveryNamedControlReadsThroughItsKind) {
    const int pad = scripted->ConnectGamepad("Pad");
    for (const std::string& axis : engine::InputNames::GamepadAxes()) {
        EXPECT_TRUE(scripted->SetAxis(pad, axis, -1.0f)) << axis;
    }
    for (const std::string& button : engine::InputNames::GamepadButtons()) {
        EXPECT_TRUE(scripted->PressButton(pad, button)) << button;
    }
    NextFrame();
    // The numbered axes run from 9 to 28, which makes 20 beside the 8 with names of their own. The
    // numbered buttons run from 8 to 19, which makes 12 beside the other 11.
    EXPECT_EQ(engine::InputNames::GamepadAxes().size(), 8u + 20u);
    EXPECT_EQ(engine::InputNames::GamepadButtons().size(), 11u + 12u);
    for (const std::string& axis : engine::InputNames::GamepadAxes()) {
        EXPECT_EQ(Input::GetAxis(axis), -1.0f) << axis;
    }
    for (const std::string& button : engine::InputNames::GamepadButtons()) {
        EXPECT_TRUE(Input::GetButtonDown(button)) << button;
    }
}

TEST_F(InputTest, GamepadConnectionsRaiseEventsAndKeepSlots) {
    std::vector<std::string> events;
    // The handler runs inside the frame. Its check holds for a disconnection too, because the
    // pad's slot stays in the list with an empty name.
    Input::AddGamepadHandler([&](const Input::GamepadEvent& event) {
        events.push_back((event.connected ? "+" : "-") + event.name);
        // The frame's state is in place when the handler runs.
        EXPECT_EQ(Input::GetJoystickNames().empty(), false);
    });
    EXPECT_TRUE(Input::GetJoystickNames().empty());

    const int first = scripted->ConnectGamepad("Pad One");
    NextFrame();
    EXPECT_EQ(events, std::vector<std::string>{"+Pad One"});
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{"Pad One"});

    scripted->ConnectGamepad("Pad Two");
    NextFrame();
    // A second frame without changes shows that a connection is reported once, not for as long as
    // the pad is there.
    NextFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"+Pad One", "+Pad Two"}));

    // The slot is emptied, not removed, so "Pad Two" keeps index 1 and whoever refers to a pad by
    // index still finds the same one.
    scripted->DisconnectGamepad(first);
    NextFrame();
    EXPECT_EQ(events.back(), "-Pad One");
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"", "Pad Two"}));

    // The new pad takes the free slot 0 instead of being added at the end.
    scripted->ConnectGamepad("Pad Three");
    NextFrame();
    EXPECT_EQ(events.back(), "+Pad Three");
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad Three", "Pad Two"}));
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(InputTest, WithoutABackEndEverythingIsReleased) {
    scripted->Press(Key::Space);
    const int pad = scripted->ConnectGamepad("Pad");
    scripted->PressButton(pad, "B");
    NextFrame();
    // Losing the back end counts as letting go: the held key and button give their up edge in the
    // next frame, and the frame after that has no edge. The pad's slot stays with an empty name.
    Input::SetBackend(nullptr);
    NextFrame();
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_TRUE(Input::GetButtonUp("B"));
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{""});
    NextFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputTest, InputIsReadyBeforeTheFrameStagesRun) {
    bool seenInUpdate = false;
    bool seenInFixedUpdate = false;
    // Each callback notes what Input reads while its stage runs. The press must already be a down
    // edge in both, so input has to be taken in before the first of these stages; otherwise game
    // code would miss it or see it a frame late.
    engine::FrameLoop::Subscribe(engine::FrameStage::Update, [&] { seenInUpdate = Input::GetKeyDown(Key::Escape); });
    engine::FrameLoop::Subscribe(engine::FrameStage::FixedUpdate,
                                 [&] { seenInFixedUpdate = Input::GetKeyDown(Key::Escape); });
    // One fixed step in the frame.
    engine::Time::SetFixedDeltaTime(engine::GameFrame::Seconds());
    scripted->Press(Key::Escape);
    NextFrame();
    EXPECT_TRUE(seenInUpdate);
    EXPECT_TRUE(seenInFixedUpdate);
}

} // namespace

/*
 * Tests how the player rebinds gamepad controls. Tapping a binding button makes it wait, the next
 * accepted pad input goes into the scheme's gamepadMap, and the player's settings take it over
 * when the scheme is saved. The fixture builds an editor and an activated scheme with a stick
 * picture, two binding buttons and a connection line. A pad has to be plugged in before a tap
 * counts, and frames must run between an input and its check.
 */
#include "hud/HudFixture.h"
#include "hud/editors/FakeEditor.h"

#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "foundation/input/JoystickInputs.h"
#include "hud/editors/UIGamepadButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Module::UI;

class GamepadBindingTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // The input layer looks for pads from the run's third second on.
        RunSeconds(3.0f);
        // The player's control settings are in place before the scheme is activated below.
        Settings().control = ControlScheme::Gamepad;
        Settings().steeringControl = SteeringControl::Gamepad;
        engine::SceneObject& editorObject = AddChild(panel->GetSceneObject(), "Editor");
        editor = &editorObject.AddComponent<FakeEditor>();
        engine::SceneObject& schemeObject = AddChild(editorObject, "Gamepad");
        schemeObject.AddComponent<engine::UIPanel>();
        engine::SceneObject& stick = AddChild(schemeObject, "Stick");
        stickPicture = &stick.AddComponent<UIOstrelSprite>();
        for (const GamepadButtonAction action : {GamepadButtonAction::Brake, GamepadButtonAction::Handbrake}) {
            UIGamepadButton& button = AddControl<UIGamepadButton>(schemeObject, "Bind", {0.0f, 0.0f});
            button.buttonAction = action;
            engine::SceneObject& text = AddChild(button.GetSceneObject(), "Label");
            // The label is linked by hand, as Shown reads the button's text through it.
            button.label = &text.AddComponent<UIOstrelLabel>();
            (action == GamepadButtonAction::Brake ? brake : handbrake) = &button;
        }
        scheme = &schemeObject.AddComponent<UIControlScheme>();
        // The value of leftAnalog is the name of the child added above, which ties that picture to
        // the pad's left stick. It is read before Activate.
        scheme->Deserialize(engine::Json{{"scheme", 1}, {"leftAnalog", "Stick"}});
        engine::SceneObject& line = AddChild(schemeObject, "Line");
        scheme->connectedInfo = &line.AddComponent<UIOstrelLabel>();
        scheme->Activate(true, true, false);
        RunSeconds(UIControlScheme::ShowDelay + 0.1f);
    }

    // Tests that bind or read pad input call this first; the frame lets the input layer notice the
    // pad.
    void PlugPad() {
        pad = input->ConnectGamepad("Test Pad");
        RunFrames(1);
    }
    // Taps the binding button and lets a frame pass.
    void Tap(UIGamepadButton& button) {
        button.Press(true);
        RunFrames(1);
    }
    static std::string Shown(const UIGamepadButton& button) { return button.label->Text(); }

    FakeEditor* editor = nullptr;
    UIControlScheme* scheme = nullptr;
    UIGamepadButton* brake = nullptr;
    UIGamepadButton* handbrake = nullptr;
    UIOstrelSprite* stickPicture = nullptr;
    // The id that ConnectGamepad returned, meaningful only once PlugPad has run.
    int pad = 0;
};

TEST_F(GamepadBindingTest, TheButtonsShowThePlayersBindingAndTheAutomaticHandbrake) {
    Settings().autoHandbrake = true;
    // The setting changed after the scheme was activated, so the texts have to be refreshed. The
    // label shows a display name, L2, while the map keeps the input's own name, Left_Trigger.
    scheme->SetButtonNames();
    EXPECT_EQ(Shown(*brake), "L2");
    EXPECT_EQ(brake->map.Key, "Left_Trigger");
    EXPECT_NE(Shown(*handbrake), "A") << "the automatic handbrake's text instead";
}

TEST_F(GamepadBindingTest, BindingTheHandbrakeTurnsTheAutomaticHandbrakeOff) {
    Settings().autoHandbrake = true;
    PlugPad();
    Tap(*handbrake);
    EXPECT_TRUE(handbrake->IsWaiting());
    EXPECT_TRUE(editor->editing);
    input->PressButton(pad, "X");
    RunFrames(2);
    EXPECT_FALSE(handbrake->IsWaiting());
    EXPECT_FALSE(Settings().autoHandbrake);
    EXPECT_EQ(Shown(*handbrake), "X");
    // The new binding is held in the scheme's own map at this point; Save then carries X over to
    // the player's settings.
    EXPECT_EQ(scheme->gamepadMap->handbrake.Key, "X");
    EXPECT_FALSE(editor->saved);
    EXPECT_FALSE(editor->editing);
    EXPECT_EQ(Settings().GetGamepadButtonMap().handbrake.Key, "A") << "the player's binding waits for the save";
    scheme->Save();
    EXPECT_EQ(Settings().GetGamepadButtonMap().handbrake.Key, "X");
}

TEST_F(GamepadBindingTest, AStoredBindingOfAnUnknownInputShowsItsNameAndReadsNothing) {
    // Starts from the default map so that the brake is the one binding that differs.
    GamepadButtonMap stored = JoystickInputs::defaultMap;
    stored.brake = {"Mystery_Pedal", 1.0f};
    Settings().SetGamepadButtonMap(stored);
    // Loads the stored binding into the scheme, which was already activated in SetUp.
    scheme->GamepadControlSettings();
    EXPECT_EQ(Shown(*brake), "Mystery_Pedal");
    // With a pad connected, the reading of 0 comes from the unknown input name and not from a
    // missing pad.
    PlugPad();
    EXPECT_EQ(JoystickInputs::GetAxis(scheme->gamepadMap->brake), 0.0f);
}

struct StickCase {
    const char* name;
    float value;
    // False means that the push is too small, so the button goes on waiting and keeps its old
    // binding.
    bool binds;
};

class BrakeStickTest : public GamepadBindingTest, public testing::WithParamInterface<StickCase> {};

TEST_P(BrakeStickTest, TheBrakeTakesTheStickDownWhicheverWayItWasPushedAndOnlyBeyondAThird) {
    PlugPad();
    Tap(*brake);
    // The sign of the push is not kept: 0.8 and -0.8 both end as the vertical axis with a Value of
    // -1. The slight push of 0.33 lies just under a third and binds nothing.
    input->SetAxis(pad, "Left_Stick_Vertical", GetParam().value);
    RunFrames(2);
    EXPECT_EQ(brake->IsWaiting(), !GetParam().binds);
    if (GetParam().binds) {
        EXPECT_EQ(scheme->gamepadMap->brake.Key, "Left_Stick_Vertical");
        EXPECT_EQ(scheme->gamepadMap->brake.Value, -1.0f);
    } else {
        EXPECT_EQ(scheme->gamepadMap->brake.Key, "Left_Trigger");
    }
}

INSTANTIATE_TEST_SUITE_P(Pushes, BrakeStickTest,
                         testing::Values(StickCase{"Up", 0.8f, true}, StickCase{"Down", -0.8f, true},
                                         StickCase{"Slight", 0.33f, false}),
                         [](const testing::TestParamInfo<StickCase>& info) { return std::string(info.param.name); });

TEST_F(GamepadBindingTest, WithoutAPadOrWhileAnotherWaitsATapDoesNothing) {
    // Tapped before any pad is connected; the same tap is repeated after PlugPad, where it does
    // start the wait.
    Tap(*brake);
    EXPECT_FALSE(brake->IsWaiting()) << "no pad";
    PlugPad();
    Tap(*brake);
    Tap(*handbrake);
    EXPECT_TRUE(brake->IsWaiting());
    EXPECT_FALSE(handbrake->IsWaiting()) << "one binding at a time";
}

TEST_F(GamepadBindingTest, CancellingKeepsTheBinding) {
    PlugPad();
    Tap(*brake);
    scheme->CancelGamepadSetting();
    RunFrames(1);
    // Pressed after the cancel on purpose: a button still waiting would take B as the brake's new
    // binding.
    input->PressButton(pad, "B");
    RunFrames(2);
    EXPECT_FALSE(brake->IsWaiting());
    EXPECT_EQ(scheme->gamepadMap->brake.Key, "Left_Trigger");
    EXPECT_EQ(Shown(*brake), "L2");
    EXPECT_FALSE(editor->editing);
}

TEST_F(GamepadBindingTest, TheConnectionLineTurnsGreenWithinHalfASecondOfPlugging) {
    RunFrames(1);
    EXPECT_EQ(scheme->connectedInfo->GetColor(), scheme->red);
    input->ConnectGamepad("Test Pad");
    // The scheme looks for a pad at intervals, so the line may stay red for up to PadCheckSeconds
    // after the pad is connected.
    RunSeconds(UIControlScheme::PadCheckSeconds);
    EXPECT_EQ(scheme->connectedInfo->GetColor(), scheme->green);
}

TEST_F(GamepadBindingTest, TheStickPictureFollowsTheStickAndEasesBack) {
    PlugPad();
    // Gives the scheme time to notice the pad before the stick is moved.
    RunSeconds(UIControlScheme::PadCheckSeconds);
    input->SetAxis(pad, "Left_Stick_Horizontal", 1.0f);
    // The picture eases towards its target, so the test waits two seconds and then allows a
    // difference of 0.01.
    RunSeconds(2.0f);
    EXPECT_NEAR(stickPicture->GetTransform().LocalPosition().x, UIControlScheme::StickTravel, 0.01f);
    EXPECT_LT(stickPicture->GetColor().r, 0.5f) << "tinted";
    input->SetAxis(pad, "Left_Stick_Horizontal", 0.0f);
    RunSeconds(2.0f);
    EXPECT_NEAR(stickPicture->GetTransform().LocalPosition().x, 0.0f, 0.01f);
    // Red back near 1 means that the tint has faded along with the movement.
    EXPECT_NEAR(stickPicture->GetColor().r, 1.0f, 0.01f);
}

} // namespace

/*
 * Edits the control layout in the main menu as a player would, restarts the game and checks that
 * the race shows what was saved. The fixture turns widgets into window pixels and pushes mouse and
 * finger events there, running a few frames after each so the game can take them in. The test
 * first binds a pad button, then moves and resizes touch buttons and copies their places. After a
 * quit and a new boot it compares those copies with the buttons of a race stepped without a
 * window.
 */
#include "MenuSceneWindowTest.h"

#include "engine/backends/sdl/VirtualPad.h"
#include "engine/backends/support/PushedInput.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"
#include "engine/ui/UIWidget.h"
#include "foundation/input/GamepadButtonAction.h"
#include "hud/controls/TouchButton.h"
#include "hud/controls/UIControlScheme.h"
#include "hud/editors/EditControlSchemeMenu.h"
#include "hud/editors/UIDraggableButton.h"
#include "hud/editors/UIGamepadButton.h"
#include "hud/editors/UIResize.h"
#include "hud/ingame/IngameMenu.h"
#include "tools/GameRace.h"
#include "ui/widgets/UISwitch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

using Module::UI::EditControlSchemeMenu;
using Module::UI::UIDraggableButton;

// Both must match the size the window opens with: the height goes into the conversion from widget
// to pixel, and finger events are pushed with the two of them.
constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 720;

// Where a button of the layout ended up, as the editor records it.
struct Placed {
    // Later compared with the race widget's local position, so both must be in the same units and
    // have the same origin.
    engine::Vector2 coord;
    ButtonMap::Size size;
};

// The main menu's layout editor in the game's window, worked by the mouse, a finger and a pad as a player works it.
class LayoutEditorWindowTest : public app_testing::MenuSceneWindowTest {
protected:
    void ChooseScheme(ControlScheme scheme, SteeringControl steering, bool autoThrottle) {
        PlayerSettingsData& settings = PlayerDB::Settings();
        settings.control = scheme;
        settings.steeringControl = steering;
        settings.autoThrottle = autoThrottle;
        settings.autoHandbrake = false;
        // Raised once, after all the settings are in place, so listeners don't see a mixture of
        // the old and the new scheme.
        PlayerDB::OnControlSchemeChanged.Invoke();
    }
    EditControlSchemeMenu& OpenEditor() {
        EditControlSchemeMenu::Show();
        RunFrames(60);
        EditControlSchemeMenu* menu = EditControlSchemeMenu::Instance();
        // GoogleTest's ASSERT macros need a function returning void, so this one can just record
        // the failure. The returned reference is good until a save closes the editor.
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    static engine::Vector2 Pixel(const engine::Component& widget) {
        return app_testing::OnScreen(widget, WindowHeight);
    }
    void Click(const engine::Component& widget) {
        const engine::Vector2 at = Pixel(widget);
        backend_test::PushMouseClick(static_cast<int>(at.x), static_cast<int>(at.y));
        RunFrames(5);
    }
    void Tap(const engine::Component& widget) {
        const engine::Vector2 at = Pixel(widget);
        // Press and release get frames of their own, so the game sees the finger down before it is
        // lifted. The finger id differs from the one Drag uses.
        for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            backend_test::PushFinger(type, 32, static_cast<int>(at.x), static_cast<int>(at.y), WindowWidth,
                                     WindowHeight);
            RunFrames(2);
        }
        RunFrames(3);
    }
    // A press, a move in steps and a release: by the mouse, or by a finger.
    void Drag(const engine::Component& widget, engine::Vector2 by, bool byFinger) {
        constexpr int Steps = 8;
        // Read once before the press: the widget moves along with the drag, and reading it again
        // would add its own movement to the path.
        const engine::Vector2 from = Pixel(widget);
        const auto point = [&](int step) {
            // The cast keeps the division from being done in integers, which would give 0 until
            // the last step. For a drag by (90, -60), step 4 gives 0.5 and so an offset of (45,
            // -30).
            const float part = static_cast<float>(step) / Steps;
            return std::pair{static_cast<int>(from.x + by.x * part), static_cast<int>(from.y + by.y * part)};
        };
        // Step 0 is the press at the starting point, so eight moves follow and the last one
        // reaches the full distance.
        for (int step = 0; step <= Steps; ++step) {
            const auto [x, y] = point(step);
            if (byFinger) {
                const Uint32 type = step == 0 ? SDL_FINGERDOWN : SDL_FINGERMOTION;
                backend_test::PushFinger(type, 31, x, y, WindowWidth, WindowHeight);
            } else if (step == 0) {
                backend_test::PushMouseButton(x, y, true);
            } else {
                backend_test::PushMouseMove(x, y);
            }
            RunFrames(2);
        }
        // The release repeats the final point, so letting go adds no movement.
        const auto [x, y] = point(Steps);
        if (byFinger) {
            backend_test::PushFinger(SDL_FINGERUP, 31, x, y, WindowWidth, WindowHeight);
        } else {
            backend_test::PushMouseButton(x, y, false);
        }
        RunFrames(5);
    }
    // The editor's buttons by key.
    static std::map<std::uint8_t, UIDraggableButton*> EditorButtons(const EditControlSchemeMenu& menu) {
        // If two buttons shared a key, the later one found would replace the earlier. The pointers
        // belong to the editor's scene and are of no use once it closes.
        std::map<std::uint8_t, UIDraggableButton*> buttons;
        for (UIDraggableButton* button :
             menu.editor.currentScheme->GetSceneObject().FindAllInChildren<UIDraggableButton>()) {
            buttons[button->ButtonKey()] = button;
        }
        return buttons;
    }
};

// Keys of the automatic buttons scheme: the left steering, brake and handbrake buttons and their right partners.
constexpr std::uint8_t SteerLeft = 1;
constexpr std::uint8_t BrakeLeft = 3;
constexpr std::uint8_t BrakeRight = 4;
constexpr std::uint8_t HandbrakeLeft = 6;
constexpr std::uint8_t HandbrakeRight = 7;

TEST_F(LayoutEditorWindowTest, ALayoutAndABindingSavedInTheMainMenuPlaceTheRaceButtonsAfterARestart) {
    // The pad's scheme first: its turbo bound to X by the pad itself.
    sdl_test::VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    ChooseScheme(ControlScheme::Gamepad, SteeringControl::Gamepad, false);
    EditControlSchemeMenu* padEditor = &OpenEditor();
    Module::UI::UIGamepadButton* turbo = nullptr;
    for (auto* binding : padEditor->GetSceneObject().FindAllInChildren<Module::UI::UIGamepadButton>()) {
        if (binding->buttonAction == GamepadButtonAction::Turbo) {
            turbo = binding;
        }
    }
    ASSERT_NE(turbo, nullptr);
    Click(*turbo);
    ASSERT_TRUE(turbo->IsWaiting()) << "a tap waits for the pad";
    // Held for three frames so the waiting binding can notice the press, then released so that X
    // isn't still down when the save button is clicked.
    pad.SetButton(SDL_CONTROLLER_BUTTON_X, true);
    RunFrames(3);
    pad.SetButton(SDL_CONTROLLER_BUTTON_X, false);
    EXPECT_FALSE(turbo->IsWaiting());
    Click(*padEditor->editor.saveButton);
    RunFrames(60);
    ASSERT_EQ(EditControlSchemeMenu::Instance(), nullptr) << "saving closes the editor";

    // Then the automatic buttons: mirrored, dragged by the mouse and by a finger, one of them resized.
    ChooseScheme(ControlScheme::ButtonsAuto, SteeringControl::Buttons, true);
    EditControlSchemeMenu& menu = OpenEditor();
    ASSERT_TRUE(menu.editor.simetricSwitch);
    // A click toggles the switch, so it is made just when symmetry is off; otherwise it would turn
    // off what the test needs.
    if (!menu.editor.SymmetricOn()) {
        Click(*menu.editor.simetricSwitch);
    }
    ASSERT_TRUE(menu.editor.SymmetricOn());
    std::map<std::uint8_t, UIDraggableButton*> buttons = EditorButtons(menu);
    for (const std::uint8_t key : {SteerLeft, BrakeLeft, BrakeRight, HandbrakeLeft, HandbrakeRight}) {
        // Looking up a missing key in the map inserts a null pointer, so this check is what
        // catches a button the editor doesn't show.
        ASSERT_NE(buttons[key], nullptr) << static_cast<int>(key);
    }
    UIDraggableButton& handbrake = *buttons[HandbrakeLeft];
    const engine::Vector2 handbrakeBefore = handbrake.Coord();
    Drag(handbrake, {90.0f, -60.0f}, false);
    // The limits lie well below the 90 and 60 pixels dragged, since layout units need not equal
    // pixels. Pixel rows grow downwards and the layout's y upwards, so -60 must raise y.
    EXPECT_GT(handbrake.Coord().x, handbrakeBefore.x + 40.0f) << "dragged right by the mouse";
    EXPECT_GT(handbrake.Coord().y, handbrakeBefore.y + 25.0f) << "and up";
    UIDraggableButton& steer = *buttons[SteerLeft];
    const ButtonMap::Size steerBefore = steer.Size();
    const Module::UI::UIResize* handle = steer.GetSceneObject().FindInChildren<Module::UI::UIResize>();
    ASSERT_NE(handle, nullptr);
    Drag(*handle, {50.0f, 0.0f}, false);
    EXPECT_GT(steer.Size().x, steerBefore.x + 20) << "the handle widens the button";
    // A finger last: once a finger has touched, the screen counts as a touch screen and takes no mouse.
    UIDraggableButton& brake = *buttons[BrakeLeft];
    const engine::Vector2 brakeBefore = brake.Coord();
    Drag(brake, {70.0f, -40.0f}, true);
    EXPECT_GT(brake.Coord().x, brakeBefore.x + 30.0f) << "dragged right by a finger";

    // Just the left button of each pair was dragged, so its partner shows whether symmetry works:
    // a left button at (-300, 50) needs its partner at (300, 50).
    for (const auto& [left, right] : {std::pair{HandbrakeLeft, HandbrakeRight}, std::pair{BrakeLeft, BrakeRight}}) {
        EXPECT_FLOAT_EQ(buttons[right]->Coord().x, -buttons[left]->Coord().x) << "mirrored";
        EXPECT_FLOAT_EQ(buttons[right]->Coord().y, buttons[left]->Coord().y) << "mirrored";
    }

    // Copied by value now, because the editor and its buttons don't outlast the save and the
    // restart.
    std::map<std::uint8_t, Placed> placed;
    for (const std::uint8_t key : {SteerLeft, BrakeLeft, BrakeRight, HandbrakeLeft, HandbrakeRight}) {
        placed[key] = {buttons[key]->Coord(), buttons[key]->Size()};
    }
    // Tapped, not clicked, because the finger drag above has made the screen a touch screen.
    Tap(*menu.editor.saveButton);
    RunFrames(60);
    ASSERT_EQ(EditControlSchemeMenu::Instance(), nullptr);

    // The app's quit saves; the next start reads what it wrote.
    backend_test::PushQuit();
    // The pushed quit is taken in by running a frame; without it the request checked next would
    // not be set.
    RunFrames(1);
    ASSERT_TRUE(engine::Application::QuitRequested());
    // Same order as TearDown, the window before the game. TearDown later finds the window already
    // empty and shuts down this second boot.
    window.reset();
    ShutdownGame();
    BootGame();
    EXPECT_EQ(PlayerDB::Settings().GetGamepadButtonMap().turbo.Key, "X");
    ASSERT_EQ(PlayerDB::Settings().control, ControlScheme::ButtonsAuto);

    Module::Cars::GameRace race;
    InstallNullBackends();
    std::string error;
    ASSERT_TRUE(race.Start({}, error)) << error;
    // Waits for the in-game menu to exist and its HUD to be fully faded in. The limit of 3000
    // steps keeps a race that never gets there from hanging the test.
    for (int frame = 0; frame < 3000 &&
                        !(Module::UI::IngameMenu::Instance() && Module::UI::IngameMenu::Instance()->HudAlpha() == 1.0f);
         ++frame) {
        race.Step();
    }
    int checked = 0;
    for (Module::UI::TouchButton* button : engine::SceneObject::FindObjectsOfType<Module::UI::TouchButton>()) {
        const auto saved = placed.find(button->ButtonKey());
        // Passes over buttons that weren't edited and those outside a control scheme, which would
        // otherwise be compared or counted by mistake.
        if (saved == placed.end() || !button->GetSceneObject().FindInParents<Module::UI::UIControlScheme>()) {
            continue;
        }
        const engine::UIWidget* widget = button->GetSceneObject().GetComponent<engine::UIWidget>();
        ASSERT_NE(widget, nullptr);
        const engine::Vector3 at = widget->GetTransform().LocalPosition();
        EXPECT_NEAR(at.x, saved->second.coord.x, 0.01f) << static_cast<int>(button->ButtonKey());
        EXPECT_NEAR(at.y, saved->second.coord.y, 0.01f) << static_cast<int>(button->ButtonKey());
        EXPECT_EQ(widget->Width(), saved->second.size.x) << static_cast<int>(button->ButtonKey());
        EXPECT_EQ(widget->Height(), saved->second.size.y) << static_cast<int>(button->ButtonKey());
        ++checked;
    }
    // Without the count the loop could pass by finding nothing. Five buttons were recorded, so a
    // missing one gives 4 and one shown twice gives 6.
    EXPECT_EQ(checked, static_cast<int>(placed.size())) << "every edited button shows in the race";
}

} // namespace

#include "Backends.h"
#include "FramePixels.h"
#include "GameWindow.h"
#include "WindowShots.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/backends/sdl/VirtualPad.h"
#include "engine/backends/support/PushedInput.h"
#include "engine/backends/support/XvfbDisplay.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/Image.h"
#include "foundation/input/InputManager.h"
#include "hud/controls/HoldButtons.h"
#include "hud/controls/TouchButton.h"
#include "hud/controls/UIControlScheme.h"
#include "hud/ingame/IngameMenu.h"
#include "support/TempFolder.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::UI::IngameMenu;
using Module::UI::TouchButton;

constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 720;

// What the car reads from the controls, without the smoothing that moves with the frames.
struct Reading {
    bool gasPressed = false;
    bool brakePressed = false;
    float steerRaw = 0.0f;
    bool handbrake = false;
    friend bool operator==(const Reading&, const Reading&) = default;
};

Reading Sample() {
    const CarControls controls = InputManager::Sample();
    return {controls.gasPressed, controls.brakePressed, controls.steerRaw, controls.handbrake};
}

// A free race driven by the player's own controls in the scheme, stepped headless until the HUD shows; then the
// window opens, and SDL's events reach the race scheme's buttons.
class RaceControlsWindowTest : public tools_test::FreshGame<> {
protected:
    void SetUp() override {
        REQUIRE_XVFB();
        FreshGame::SetUp();
    }
    void TearDown() override {
        window.reset();
        FreshGame::TearDown();
    }

    void StartRace(ControlScheme scheme, SteeringControl steering, bool autoThrottle) {
        PrepareRace(race, scheme, steering, autoThrottle);
        if (HasFatalFailure()) {
            return;
        }
        OpenWindow();
        Frames(2);
    }
    // The race stepped headless until its HUD shows the scheme.
    static void PrepareRace(GameRace& race, ControlScheme scheme, SteeringControl steering, bool autoThrottle) {
        InstallNullBackends();
        PlayerSettingsData& settings = PlayerDB::Settings();
        settings.control = scheme;
        settings.steeringControl = steering;
        settings.autoThrottle = autoThrottle;
        settings.autoHandbrake = false;
        GameRaceSetup setup;
        setup.autopilot = false;
        std::string error;
        ASSERT_TRUE(race.Start(setup, error)) << error;
        const float until = race.Time() + 120.0f;
        while (!SchemeShown() && race.Time() < until) {
            race.Step();
        }
        ASSERT_TRUE(SchemeShown()) << "the HUD and its scheme show after the countdown";
    }
    void OpenWindow() {
        std::string error;
        window = GameWindow::Open({false, true}, error);
        ASSERT_NE(window, nullptr) << error;
    }
    static bool SchemeShown() {
        const IngameMenu* hud = IngameMenu::Instance();
        const Module::UI::UIControlScheme* scheme =
            engine::SceneObject::FindObjectOfType<Module::UI::UIControlScheme>();
        return hud && hud->HudAlpha() == 1.0f && scheme && scheme->schemeReady;
    }
    void Frames(int frames) const {
        std::string error;
        ASSERT_TRUE(window->Run({frames, {}}, error)) << error;
    }
    float Speed() const { return race.State(0).velocity.Magnitude(); }

    // The window pixel at the centre of the active scheme's button with the key; (-1, -1) when none shows.
    static engine::Vector2 PlaceOf(std::uint8_t key) {
        for (const TouchButton* button : engine::SceneObject::FindObjectsOfType<TouchButton>()) {
            if (button->ButtonKey() == key) {
                return app_testing::OnScreen(*button, WindowHeight);
            }
        }
        return {-1.0f, -1.0f};
    }

    testing_support::TempFolder folder;
    GameRace race;
    std::unique_ptr<GameWindow> window;
};

// Keys of the manual buttons scheme: steering 1 (left), brake 3, handbrake 6, throttle 8.
constexpr std::uint8_t SteerLeftKey = 1;
constexpr std::uint8_t BrakeKey = 3;
constexpr std::uint8_t HandbrakeKey = 6;
constexpr std::uint8_t ThrottleKey = 8;

TEST_F(RaceControlsWindowTest, AMousePressOnTheThrottleSpeedsTheCarUpAndTheReleaseLetsGo) {
    StartRace(ControlScheme::ButtonsManual, SteeringControl::Buttons, false);
    const engine::Vector2 throttle = PlaceOf(ThrottleKey);
    ASSERT_GE(throttle.x, 0.0f) << "the manual scheme shows its throttle";
    Frames(30);
    EXPECT_FALSE(Sample().gasPressed);
    const float coasting = Speed();

    backend_test::PushMouseButton(static_cast<int>(throttle.x), static_cast<int>(throttle.y), true);
    Frames(60);
    EXPECT_TRUE(Sample().gasPressed);
    EXPECT_GT(Speed(), coasting + 3.0f) << "a second on the throttle";

    backend_test::PushMouseButton(static_cast<int>(throttle.x), static_cast<int>(throttle.y), false);
    Frames(2);
    EXPECT_FALSE(Sample().gasPressed);
}

TEST_F(RaceControlsWindowTest, TwoFingersHoldSteeringAndBrakeAtOnce) {
    StartRace(ControlScheme::ButtonsManual, SteeringControl::Buttons, false);
    const engine::Vector2 steer = PlaceOf(SteerLeftKey);
    const engine::Vector2 brake = PlaceOf(BrakeKey);
    ASSERT_GE(steer.x, 0.0f);
    ASSERT_GE(brake.x, 0.0f);

    backend_test::PushFinger(SDL_FINGERDOWN, 21, static_cast<int>(steer.x), static_cast<int>(steer.y), WindowWidth,
                             WindowHeight);
    backend_test::PushFinger(SDL_FINGERDOWN, 22, static_cast<int>(brake.x), static_cast<int>(brake.y), WindowWidth,
                             WindowHeight);
    Frames(3);
    const Reading both = Sample();
    EXPECT_TRUE(both.brakePressed);
    EXPECT_FLOAT_EQ(both.steerRaw, -1.0f);

    backend_test::PushFinger(SDL_FINGERUP, 22, static_cast<int>(brake.x), static_cast<int>(brake.y), WindowWidth,
                             WindowHeight);
    Frames(2);
    const Reading steeringOnly = Sample();
    EXPECT_FALSE(steeringOnly.brakePressed);
    EXPECT_FLOAT_EQ(steeringOnly.steerRaw, -1.0f) << "the other finger still steers";
    backend_test::PushFinger(SDL_FINGERUP, 21, static_cast<int>(steer.x), static_cast<int>(steer.y), WindowWidth,
                             WindowHeight);
    Frames(2);
    EXPECT_EQ(Sample(), Reading{});
}

// One car action as the on-screen button, the keyboard and a pad on the default binding give it.
struct ActionCase {
    const char* name;
    std::uint8_t buttonKey;
    SDL_Scancode key;
    std::function<void(sdl_test::VirtualPad&, bool)> hold;
    Reading reading;
};

// A virtual pad's trigger is a raw axis, from -32768 at rest to 32767 pulled in full.
Sint16 Trigger(bool held) {
    return held ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN;
}

const ActionCase ActionCases[] = {
    {"Throttle",
     ThrottleKey,
     SDL_SCANCODE_UP,
     [](sdl_test::VirtualPad& pad, bool held) { pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(held)); },
     {.gasPressed = true}},
    {"Brake",
     BrakeKey,
     SDL_SCANCODE_DOWN,
     [](sdl_test::VirtualPad& pad, bool held) { pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, Trigger(held)); },
     {.brakePressed = true}},
    {"SteerLeft",
     SteerLeftKey,
     SDL_SCANCODE_LEFT,
     [](sdl_test::VirtualPad& pad, bool held) { pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, held ? -32768 : 0); },
     {.steerRaw = -1.0f}},
    {"Handbrake",
     HandbrakeKey,
     SDL_SCANCODE_SPACE,
     [](sdl_test::VirtualPad& pad, bool held) { pad.SetButton(SDL_CONTROLLER_BUTTON_A, held); },
     {.handbrake = true}},
};

TEST_F(RaceControlsWindowTest, TheKeysGiveTheCarWhatTheButtonsGive) {
    StartRace(ControlScheme::ButtonsManual, SteeringControl::Buttons, false);
    for (const ActionCase& action : ActionCases) {
        const engine::Vector2 place = PlaceOf(action.buttonKey);
        ASSERT_GE(place.x, 0.0f) << action.name;
        backend_test::PushMouseButton(static_cast<int>(place.x), static_cast<int>(place.y), true);
        Frames(2);
        EXPECT_EQ(Sample(), action.reading) << action.name << " by its button";
        backend_test::PushMouseButton(static_cast<int>(place.x), static_cast<int>(place.y), false);
        Frames(2);

        backend_test::PushKey(action.key, true);
        Frames(2);
        EXPECT_EQ(Sample(), action.reading) << action.name << " by its key";
        backend_test::PushKey(action.key, false);
        Frames(2);
        EXPECT_EQ(Sample(), Reading{}) << action.name << " let go";
    }
}

// The player plugs a pad in and picks it in the race's settings: the HUD changes to the pad's scheme, and the pad
// drives on its default binding.
TEST_F(RaceControlsWindowTest, APadOnItsDefaultBindingGivesTheCarWhatTheButtonsGive) {
    StartRace(ControlScheme::ButtonsManual, SteeringControl::Buttons, false);
    sdl_test::VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, Trigger(false));
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(false));
    Frames(2);
    PlayerDB::Settings().steeringControl = SteeringControl::Gamepad;
    PlayerDB::Settings().control = ControlScheme::Gamepad;
    PlayerDB::OnControlSchemeChanged.Invoke();
    Frames(30); // past the scheme's fade-in
    ASSERT_TRUE(InputManager::GetGamepadActive());
    const Module::UI::UIControlScheme* shown = engine::SceneObject::FindObjectOfType<Module::UI::UIControlScheme>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->scheme, ControlScheme::Gamepad);
    for (const ActionCase& action : ActionCases) {
        action.hold(pad, true);
        Frames(2);
        EXPECT_EQ(Sample(), action.reading) << action.name;
        action.hold(pad, false);
        Frames(2);
        EXPECT_EQ(Sample(), Reading{}) << action.name << " let go";
    }
}

struct SchemeCase {
    const char* name;
    ControlScheme scheme;
    SteeringControl steering;
    bool autoThrottle;
    // The buttons the scheme shows in a race; the turbo's stays hidden, as the starting car has no turbo.
    std::vector<std::uint8_t> keys;
};

class RaceSchemeWindowTest : public RaceControlsWindowTest, public testing::WithParamInterface<SchemeCase> {};

// Each scheme shows its own buttons, and only those, where its layout puts them: hiding the scheme changes the
// frame at every button's place.
TEST_P(RaceSchemeWindowTest, TheSchemeDrawsItsButtonsAtTheirLayoutPlaces) {
    const SchemeCase& scheme = GetParam();
    StartRace(scheme.scheme, scheme.steering, scheme.autoThrottle);
    // The scheme's own buttons by key; the pause and camera buttons stand outside the schemes.
    std::map<std::uint8_t, engine::Vector2> places;
    for (const TouchButton* button : engine::SceneObject::FindObjectsOfType<TouchButton>()) {
        if (button->GetSceneObject().FindInParents<Module::UI::UIControlScheme>()) {
            places[button->ButtonKey()] = app_testing::OnScreen(*button, WindowHeight);
        }
    }
    std::vector<std::uint8_t> keys;
    for (const auto& [key, place] : places) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, scheme.keys);

    const std::unique_ptr<engine::Image> shown = app_testing::Screenshot(*window, folder.Path() / "shown.png");
    Module::UI::UIControlScheme* active = engine::SceneObject::FindObjectOfType<Module::UI::UIControlScheme>();
    ASSERT_NE(active, nullptr);
    active->GetSceneObject().SetActive(false);
    const std::unique_ptr<engine::Image> hidden = app_testing::Screenshot(*window, folder.Path() / "hidden.png");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    for (const auto& [key, place] : places) {
        EXPECT_GT(app_testing::Difference(*shown, *hidden, place), 15.0f)
            << "button " << static_cast<int>(key) << " at " << place.x << "," << place.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, RaceSchemeWindowTest,
    testing::Values(
        SchemeCase{"ButtonsAuto", ControlScheme::ButtonsAuto, SteeringControl::Buttons, true, {1, 2, 3, 4, 6, 7}},
        SchemeCase{
            "ButtonsManual", ControlScheme::ButtonsManual, SteeringControl::Buttons, false, {1, 2, 3, 4, 6, 7, 8, 9}},
        SchemeCase{"TiltAuto", ControlScheme::TiltAuto, SteeringControl::Tilt, true, {3, 4, 6, 7}},
        SchemeCase{"TiltManual", ControlScheme::TiltManual, SteeringControl::Tilt, false, {3, 4, 6, 7, 8, 9}},
        SchemeCase{"WheelAuto", ControlScheme::WheelAuto, SteeringControl::Wheel, true, {1, 4, 7}},
        SchemeCase{"WheelManual", ControlScheme::WheelManual, SteeringControl::Wheel, false, {1, 4, 7, 9}}),
    [](const testing::TestParamInfo<SchemeCase>& info) { return std::string(info.param.name); });

// A key going down or up before one of the race's frames, counted from the frame its scheme shows.
struct KeyStep {
    int frame;
    engine::Key key;
    SDL_Scancode scancode;
    bool down;
};

// The throttle held from the first frame, a tap to the left and one to the right.
const KeyStep DrivingScript[] = {
    {0, engine::Key::UpArrow, SDL_SCANCODE_UP, true},          {90, engine::Key::LeftArrow, SDL_SCANCODE_LEFT, true},
    {110, engine::Key::LeftArrow, SDL_SCANCODE_LEFT, false},   {150, engine::Key::RightArrow, SDL_SCANCODE_RIGHT, true},
    {170, engine::Key::RightArrow, SDL_SCANCODE_RIGHT, false},
};
constexpr int ScriptFrames = 240;

std::vector<Module::Cars::RaceCarState> CarStates(const GameRace& race) {
    std::vector<Module::Cars::RaceCarState> states;
    for (int index = 0; index < race.CarCount(); ++index) {
        states.push_back(race.State(index));
    }
    return states;
}

// Headless the script's keys go through the scripted input; in the window, through SDL's queue. Drawing, the window's
// input and its clock must not change the race: both runs end with every car in the same state, bit for bit.
TEST_F(RaceControlsWindowTest, TheSameKeysDriveTheSameRaceHeadlessAndInAWindow) {
    std::vector<Module::Cars::RaceCarState> headless;
    {
        const auto scripted = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetBackend(scripted);
        GameRace first;
        PrepareRace(first, ControlScheme::ButtonsManual, SteeringControl::Buttons, false);
        for (int frame = 0; frame < ScriptFrames; ++frame) {
            for (const KeyStep& step : DrivingScript) {
                if (step.frame == frame) {
                    step.down ? scripted->Press(step.key) : scripted->Release(step.key);
                }
            }
            first.Step();
        }
        headless = CarStates(first);
        engine::Input::SetBackend(nullptr);
    }
    Reboot();

    GameRace second;
    PrepareRace(second, ControlScheme::ButtonsManual, SteeringControl::Buttons, false);
    OpenWindow();
    for (int frame = 0; frame < ScriptFrames; ++frame) {
        for (const KeyStep& step : DrivingScript) {
            if (step.frame == frame) {
                backend_test::PushKey(step.scancode, step.down);
            }
        }
        Frames(1);
    }
    const std::vector<Module::Cars::RaceCarState> windowed = CarStates(second);
    ASSERT_EQ(windowed.size(), headless.size());
    EXPECT_GT(headless.front().progress, 20.0f) << "the keys drove the player's car along the road";
    for (std::size_t index = 0; index < headless.size(); ++index) {
        EXPECT_TRUE(windowed[index] == headless[index]) << "car " << index;
    }
}

} // namespace

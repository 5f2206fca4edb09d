/*
 * Changes the settings through the settings menu's own controls and checks three results: what is
 * stored in the player's settings, how the controls look, and which change events the game hears.
 * The fixture stores known settings before the menu opens and records each event by name. The menu
 * stores a change at once, but the events wait until it closes or the layout editor takes over.
 * Sound previews and the tilt tab are tested apart, since they depend on time and on the input
 * device.
 */
#include "hud/menus/RaceMenuFixture.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UICollider.h"
#include "hud/editors/EditLayoutMenu.h"
#include "hud/menus/SettingsMenu.h"
#include "ui/localization/Strings.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSlider.h"
#include "ui/widgets/UISwitch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Module::UI::SettingsMenu;

class SettingsMenuTest : public race_menu_test::RaceMenuFixture {
protected:
    void SetUp() override {
        RaceMenuFixture::SetUp();
        PlayerSettingsData& settings = PlayerDB::Settings();
        settings.steeringControl = SteeringControl::Tilt;
        settings.autoThrottle = true;
        // The three sensitivities differ, so reading or writing the one of another scheme shows up
        // as a wrong number.
        settings.steeringSens = 70;
        settings.tiltSens = 50;
        settings.wheelSens = 40;
        settings.sfx = true;
        settings.volume = 60;
        Listen(PlayerDB::OnControlSchemeChanged, "scheme");
        Listen(PlayerDB::OnHandbrakeStateChanged, "handbrake");
        Listen(PlayerDB::OnSensitivityChanged, "sensitivity");
        Listen(PlayerDB::OnAssistStateChanged, "assists");
    }
    template <typename Event> void Listen(Event& event, std::string name) {
        // The name is copied into the listener, which outlives this call's parameter.
        event.Add(this, [this, name] { heard.push_back(name); });
    }
    SettingsMenu& Open() {
        SettingsMenu::Show();
        // The preview test subtracts these 0.3 s to find when the menu opened; change both
        // together.
        Wait(0.3);
        return *SettingsMenu::Instance();
    }
    void CloseMenu() {
        SettingsMenu::Instance()->OnBackPressed();
        ASSERT_TRUE(RunUntil([] { return SettingsMenu::Instance() == nullptr; }, 120));
    }
    static bool Interactable(const UIOstrelSlider& slider) {
        // The slider's state is read from its collider: without an enabled one it takes no touch.
        const auto* collider = slider.GetSceneObject().GetComponent<engine::UICollider>();
        return collider != nullptr && collider->IsEnabled();
    }

    std::vector<std::string> heard;
};

TEST_F(SettingsMenuTest, FromTiltToWheelTheSliderTakesTheWheelsRangeAndWritesOnlyTheWheel) {
    SettingsMenu& menu = Open();
    UIOstrelSlider& slider = *menu.sensitivitySlider;
    EXPECT_EQ(slider.MinValue(), 20.0f);
    EXPECT_EQ(slider.Value(), 50.0f);
    Click(menu.schemeWheel.Get());
    EXPECT_EQ(PlayerDB::Settings().steeringControl, SteeringControl::Wheel);
    // The stored scheme joins the steering choice with auto throttle, which the setup turned on,
    // so Wheel becomes WheelAuto.
    EXPECT_EQ(PlayerDB::Settings().control, ControlScheme::WheelAuto);
    // The minimum rises from tilt's 20 to 30 and the slider takes the wheel's stored 40. Moving
    // the range must not write a clamped value into either setting.
    EXPECT_EQ(slider.MinValue(), 30.0f);
    EXPECT_EQ(slider.MaxValue(), 100.0f);
    EXPECT_EQ(slider.Value(), 40.0f);
    EXPECT_EQ(menu.sensitivityLabel->Text(), Strings::Localize("Options.WheelSens"));
    slider.SetValue(85.0f);
    EXPECT_EQ(PlayerDB::Settings().wheelSens, 85);
    EXPECT_EQ(PlayerDB::Settings().tiltSens, 50);
    EXPECT_EQ(PlayerDB::Settings().steeringSens, 70);
}

TEST_F(SettingsMenuTest, TheGamepadTabShowsAutoThrottleOffAndKeepsTheStoredValue) {
    SettingsMenu& menu = Open();
    Click(menu.schemeGamepad.Get());
    EXPECT_FALSE(menu.autoThorttle->IsInteractable());
    EXPECT_FALSE(Interactable(*menu.sensitivitySlider));
    // The tab changes what the switch shows, not what is stored; that is why the buttons scheme
    // below comes back as ButtonsAuto.
    EXPECT_TRUE(PlayerDB::Settings().autoThrottle);
    EXPECT_EQ(PlayerDB::Settings().control, ControlScheme::Gamepad);
    Click(menu.schemeButtons.Get());
    EXPECT_TRUE(menu.autoThorttle->IsInteractable());
    EXPECT_TRUE(menu.autoThorttle->State());
    EXPECT_TRUE(Interactable(*menu.sensitivitySlider));
    EXPECT_EQ(PlayerDB::Settings().control, ControlScheme::ButtonsAuto);
    // The buttons scheme uses steeringSens, stored as 70, and not the tilt's 50.
    EXPECT_EQ(menu.sensitivitySlider->Value(), 70.0f);
}

TEST_F(SettingsMenuTest, WithEffectsOffTheVolumeIsInactiveAndChangesNothing) {
    SettingsMenu& menu = Open();
    // Waits until the menu listens to the volume slider, so that the 60 kept below is due to the
    // effects being off and not to an early change.
    Wait(SettingsMenu::VolumeListenDelay);
    menu.sfx->SetStateAndNotify(false);
    EXPECT_FALSE(PlayerDB::Settings().sfx);
    EXPECT_FALSE(Interactable(*menu.volumeSlider));
    menu.volumeSlider->SetValue(20.0f);
    EXPECT_EQ(PlayerDB::Settings().volume, 60);
    menu.sfx->SetStateAndNotify(true);
    EXPECT_TRUE(Interactable(*menu.volumeSlider));
    menu.volumeSlider->SetValue(30.0f);
    EXPECT_EQ(PlayerDB::Settings().volume, 30);
}

TEST_F(SettingsMenuTest, PreviewsPlayAtMostEveryHalfSecondAndNoneInTheFirstOneAndAHalf) {
    SettingsMenu& menu = Open();
    std::vector<double> previews;
    // A preview is recognised by a new time in this field, so the test needs no sound output.
    double last = menu.lastVolumeSoundPlayed;
    float value = 10.0f;
    // The slider dragged for three seconds, a step every tenth of a second.
    const double opened = engine::Time::UnscaledTime() - 0.3;
    for (int step = 0; step < 30; ++step) {
        menu.volumeSlider->SetValue(value);
        // Goes from 10 to 90 in steps of 5 and then starts again at 10, so each step is a real
        // change of value.
        value = value >= 90.0f ? 10.0f : value + 5.0f;
        if (menu.lastVolumeSoundPlayed != last) {
            last = menu.lastVolumeSoundPlayed;
            previews.push_back(last - opened);
        }
        Wait(0.1);
    }
    // An assertion, because front() on an empty vector is undefined.
    ASSERT_FALSE(previews.empty());
    EXPECT_GT(previews.front(), 1.5);
    for (std::size_t i = 1; i < previews.size(); ++i) {
        EXPECT_GT(previews[i] - previews[i - 1], SettingsMenu::PreviewSpacing);
    }
    // The drag runs from 0.3 s to about 3.3 s after opening, which leaves some 1.8 s after the
    // silent start: room for at least two previews half a second apart.
    EXPECT_GE(previews.size(), 2u);
}

TEST_F(SettingsMenuTest, TheTiltTabIsOfferedOnlyWhereTheDeviceHasAnAccelerometer) {
    // The device is chosen before the menu opens, and a frame runs in between.
    engine::Input::SetBackend(std::make_shared<engine::ScriptedInput>());
    RunFrames(1);
    EXPECT_TRUE(Open().schemeTilt->GetSceneObject().ActiveSelf());
    // The first menu has to go, so that the next Open builds one for the device without an
    // accelerometer.
    SettingsMenu::Close(false);
    Wait(0.1);
    auto flat = std::make_shared<engine::ScriptedInput>();
    flat->SetAccelerometerSupported(false);
    engine::Input::SetBackend(flat);
    RunFrames(1);
    EXPECT_FALSE(Open().schemeTilt->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(SettingsMenu::Instance()->schemeWheel->GetSceneObject().ActiveSelf());
}

// One change made in the open menu and the events expected from it, in the order they are heard.
struct CloseCase {
    const char* name;
    std::function<void(SettingsMenu&)> change;
    std::vector<std::string> heard;
};

class SettingsCloseTest : public SettingsMenuTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(SettingsCloseTest, ClosingTellsTheGameOnlyOfWhatChanged) {
    SettingsMenu& menu = Open();
    GetParam().change(menu);
    Wait(0.3);
    // The editor case has its own way out: the editor is closed first, and the check that nothing
    // was heard yet is skipped, since the events may come when the settings menu gives way to the
    // editor.
    if (Module::UI::EditLayoutMenu::Instance() != nullptr) {
        Module::UI::EditLayoutMenu::Instance()->BackWith(false);
        ASSERT_TRUE(RunUntil([] { return Module::UI::EditLayoutMenu::Instance() == nullptr; }, 120));
    } else {
        EXPECT_TRUE(heard.empty()) << "nothing is told before the menu goes";
    }
    // After the editor the settings menu may or may not be there, so it is closed only if it is.
    if (SettingsMenu::Instance() != nullptr) {
        CloseMenu();
    }
    // Compares whole lists, so a missing event, an extra one, a repeat or a wrong order fails.
    EXPECT_EQ(heard, GetParam().heard);
}

// A change of steering or of the automatic handbrake is told as the pair scheme and handbrake, in
// that order. The new values differ from those of the setup, such as 90 against the tilt's 50, and
// a new case needs a real difference too.
INSTANTIATE_TEST_SUITE_P(
    Changes, SettingsCloseTest,
    testing::Values(
        CloseCase{"Nothing", [](SettingsMenu&) {}, {}},
        CloseCase{"Steering", [](SettingsMenu& menu) { menu.OnButtonsSchemeClick(); }, {"scheme", "handbrake"}},
        CloseCase{"Handbrake",
                  [](SettingsMenu& menu) { menu.autoHandbrake->SetStateAndNotify(true); },
                  {"scheme", "handbrake"}},
        CloseCase{"Sensitivity", [](SettingsMenu& menu) { menu.sensitivitySlider->SetValue(90.0f); }, {"sensitivity"}},
        CloseCase{"Assists", [](SettingsMenu& menu) { menu.assists->SetStateAndNotify(false); }, {"assists"}},
        CloseCase{"LayoutEditor", [](SettingsMenu& menu) { menu.OnCustomizeSchemeClick(); }, {"scheme", "handbrake"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

/*
 * Checks the options a player can set and how they reach the rest of the game: graphics, steering,
 * gamepad map, notification permissions and frame rate. Tests that need only a record stand alone,
 * while those using PlayerDB or the device preferences run on a fixture. Permission answers live
 * in two places, the record and the preferences, so tests read them back through fresh records.
 * The last test goes through the global input layer and puts it back afterwards.
 */
#include "../PlayerDataTest.h"

#include "data/records/PlayerSettingsData.h"
#include "data/settings/PlayerInputSettings.h"
#include "engine/core/Json.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Time.h"
#include "foundation/input/InputManager.h"
#include "foundation/input/JoystickInputs.h"

#include <string>
#include <vector>

namespace {

using data_test::PlayerDataTest;

// The preference keys these tests may write. A key left out would carry one test's answer into the
// next.
constexpr const char* PermissionKeys[] = {"notGlobal", "notVs", "notEvents", "notFuel", "notRepair"};

// The device preferences outlive a test in memory: each test starts with the permissions never asked.
class PlayerSettingsDataTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        for (const char* key : PermissionKeys) {
            engine::Preferences::Shared().DeleteKey(key);
        }
    }
};

// One set of expectations serves two options: texture filtering must follow the same rule as
// antiAliasing.
struct QualityCase {
    RenderingQuality gfx;
    bool wanted;
    bool fullResolution;
    bool antiAliasing;
};

// An option works only when the player wants it and the quality allows it. High is enough for
// anti-aliasing and filtering, full resolution needs Ultra, and Ultra alone switches nothing on.
TEST(PlayerSettingsData, QualityOptionsNeedTheirQuality) {
    const std::vector<QualityCase> cases = {
        {RenderingQuality::Normal, true, false, false}, {RenderingQuality::High, true, false, true},
        {RenderingQuality::Ultra, true, true, true},    {RenderingQuality::Ultra, false, false, false},
        {RenderingQuality::High, false, false, false},
    };
    for (const QualityCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.gfx)) + (c.wanted ? " wanted" : " not wanted"));
        PlayerSettingsData settings;
        settings.gfx = c.gfx;
        settings.fullReso = settings.antiAliasing = settings.textureFiltering = c.wanted;
        EXPECT_EQ(settings.FullResolutionEnabled(), c.fullResolution);
        EXPECT_EQ(settings.AntiAliasingEnabled(), c.antiAliasing);
        EXPECT_EQ(settings.TextureFilteringEnabled(), c.antiAliasing);
    }
}

TEST(PlayerSettingsData, ANewRecordTakesTheDefaultOptions) {
    const PlayerSettingsData settings;
    EXPECT_EQ(settings.steeringSens, 50);
    EXPECT_EQ(settings.tiltSens, 65);
    EXPECT_EQ(settings.wheelSens, 60);
    EXPECT_EQ(settings.volume, 55);
    EXPECT_TRUE(settings.autoThrottle);
    EXPECT_TRUE(settings.autoHandbrake);
    EXPECT_EQ(settings.targetFps, TargetFPS::FPS60);
    EXPECT_FALSE(settings.gamepadMap.has_value());
}

TEST(PlayerSettingsData, AutomaticThrottleNeverWithTheGamepad) {
    PlayerSettingsData settings;
    settings.autoThrottle = true;
    settings.steeringControl = SteeringControl::Tilt;
    EXPECT_TRUE(settings.IsAutoThrottleActive());
    EXPECT_TRUE(settings.IsTiltActive());
    // The autoThrottle option is still on here; the gamepad overrules it.
    settings.steeringControl = SteeringControl::Gamepad;
    EXPECT_FALSE(settings.IsAutoThrottleActive());
    EXPECT_FALSE(settings.IsTiltActive());
}

TEST(PlayerSettingsData, AMissingOrIncompleteGamepadMapIsReplacedByTheDefault) {
    PlayerSettingsData settings;
    EXPECT_EQ(settings.GetGamepadButtonMap().gas.Key, "Right_Trigger");
    ASSERT_TRUE(settings.gamepadMap.has_value()); // kept from then on

    // An empty camera key does not make a map incomplete: the map is accepted, as the turbo key
    // "B" shows.
    GamepadButtonMap noCamera = JoystickInputs::defaultMap;
    noCamera.switchCamera.Key.clear();
    noCamera.turbo.Key = "B";
    settings.SetGamepadButtonMap(noCamera);
    EXPECT_EQ(settings.GetGamepadButtonMap().turbo.Key, "B");

    engine::Json saved = settings;
    // An empty gas key, unlike the camera key, makes the map incomplete.
    saved["gamepadMap"]["gas"]["Key"] = "";
    const auto loaded = saved.get<PlayerSettingsData>();
    ASSERT_TRUE(loaded.gamepadMap.has_value());
    EXPECT_TRUE(loaded.gamepadMap->gas.Key.empty()); // loaded as saved...
    // The getter writes the default into the record, so it is called on a copy that can change.
    // The whole map is replaced and not just the gas key: turbo goes from "B" back to
    // "Right_Bumper".
    PlayerSettingsData copy = loaded;
    EXPECT_EQ(copy.GetGamepadButtonMap().turbo.Key, "Right_Bumper"); // ...and replaced on first read
    EXPECT_EQ(copy.gamepadMap->gas.Key, "Right_Trigger");
}

TEST_F(PlayerSettingsDataTest, TheNotificationPermissionIsAskedOncePerDevice) {
    PlayerSettingsData settings;
    EXPECT_FALSE(settings.GetNotificationPermissionRequested());
    settings.SetNotificationPermissionRequested();
    EXPECT_TRUE(settings.GetNotificationPermissionRequested());

    PlayerSettingsData afterRestart; // a new run reads the preference
    EXPECT_TRUE(afterRestart.GetNotificationPermissionRequested());
    // A separate Preferences object over the same data folder sees the value, so the call must
    // have written it out and not just kept it in the shared object.
    const engine::Preferences onDisk(engine::DataFolder::Shared());
    EXPECT_EQ(onDisk.GetInt("notGlobal"), 1);
}

TEST_F(PlayerSettingsDataTest, ACategoryCountsAsAskedOnceTheGeneralPermissionWas) {
    PlayerSettingsData settings;
    EXPECT_FALSE(settings.GetVsNotificationPermissionRequested());
    EXPECT_FALSE(settings.GetFuelNotificationPermissionRequested());
    settings.SetVsNotificationPermissionRequested();
    // Asking about one category marks that one only; a fresh record finds it in the preferences,
    // and the events category stays unasked.
    EXPECT_TRUE(PlayerSettingsData{}.GetVsNotificationPermissionRequested());
    EXPECT_FALSE(PlayerSettingsData{}.GetEventsNotificationPermissionRequested());

    // The general permission covers the categories, but each is marked only when it is asked for:
    // reading fuel writes "notFuel", while "notRepair", not read here, has no key.
    settings.SetNotificationPermissionRequested();
    EXPECT_TRUE(settings.GetFuelNotificationPermissionRequested());
    EXPECT_EQ(engine::Preferences::Shared().GetInt("notFuel"), 1); // marked on the way
    EXPECT_FALSE(engine::Preferences::Shared().HasKey("notRepair"));
}

TEST_F(PlayerSettingsDataTest, ThePlayersAnswerGoesToTheCategorySwitch) {
    PlayerSettingsData settings;
    // A refusal counts as an answer too: the switch goes off and the category is marked as asked.
    settings.OnRepairNotificationPermission(false);
    settings.OnEventsNotificationPermission(true);
    EXPECT_FALSE(settings.notRepair);
    EXPECT_TRUE(settings.notEvents);
    EXPECT_TRUE(settings.GetRepairNotificationPermissionRequested());
    EXPECT_TRUE(PlayerSettingsData{}.GetEventsNotificationPermissionRequested());
    EXPECT_FALSE(PlayerSettingsData{}.GetFuelNotificationPermissionRequested());
}

TEST_F(PlayerSettingsDataTest, ANewFrameRateGoesToTheEngineAndIsAnnounced) {
    std::vector<int> announced;
    // The handler refers to the local list, so it has to be removed before the test ends.
    PlayerDB::OnFPSChanged.Add(this, [&](int fps) { announced.push_back(fps); });
    PlayerSettingsData settings;
    settings.SetTargetFPS(TargetFPS::FPS30);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
    // Setting the same rate again is not announced: three calls give two entries.
    settings.SetTargetFPS(TargetFPS::FPS30);
    settings.SetTargetFPS(TargetFPS::Native);
    EXPECT_EQ(settings.GetTargetFPS(), 60); // the display's rate
    PlayerDB::OnFPSChanged.Remove(this);
    EXPECT_EQ(announced, (std::vector<int>{30, 60}));
}

TEST_F(PlayerSettingsDataTest, TheInputLayerReadsThePlayersOptions) {
    // The input layer keeps global state, so it is reset at both ends of the test, and the
    // settings installed before are kept and put back.
    InputManager::ResetState();
    InputSettings* previous = InputSettings::Install(nullptr);
    PlayerInputSettings::Install();
    // A reference to PlayerDB's own record, since the installed input settings read that one; a
    // local record would have no effect on them.
    PlayerSettingsData& settings = PlayerDB::Settings();
    settings.steeringControl = SteeringControl::Wheel;
    settings.wheelSens = 42;
    EXPECT_FLOAT_EQ(InputManager::SteeringSensitivity(), 42.0f);
    settings.autoThrottle = true;
    InputManager::SetControl(SteeringControl::Buttons);
    EXPECT_TRUE(InputManager::AutoThrottle());

    // Reading the map through the input layer fills the missing one in the player's record as
    // well, not just in the answer.
    settings.gamepadMap.reset();
    EXPECT_EQ(InputSettings::Current().GetGamepadButtonMap().brake.Key, "Left_Trigger");
    EXPECT_TRUE(settings.gamepadMap.has_value());
    settings.camAngle = CameraAngle::TPS;
    // The change of camera lands in the player's record, one step on from TPS.
    InputSettings::Current().ChangeCameraMode();
    EXPECT_EQ(settings.camAngle, CameraAngle::TPS_FAR);

    InputSettings::Install(previous);
    InputManager::ResetState();
}

} // namespace

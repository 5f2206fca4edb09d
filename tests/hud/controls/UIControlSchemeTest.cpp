/*
 * Checks how saved button records become places on the screen for the race controls. PlaceButton
 * is run through a table of records and settings, while the scheme tests build a UIControlScheme
 * with buttons and read back transforms, active flags and records. A scheme gets its records
 * either directly through its data or from PlayerDB, which keeps a saved layout and a default one
 * for a ControlScheme. The race tests put settings and stored layouts in place before they
 * activate the scheme, then step time past the show delay and the fade before reading places.
 */
#include "hud/HudFixture.h"

#include "engine/core/Transform.h"
#include "hud/controls/ButtonPlacement.h"
#include "hud/controls/HoldButtons.h"
#include "hud/editors/UIControlSchemeButton.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Module::UI;

// Drops z, so the result can be compared directly with a record's two-dimensional coord.
engine::Vector2 PlaceOf(const engine::Component& button) {
    const engine::Vector3 local = button.GetTransform().LocalPosition();
    return {local.x, local.y};
}

// The default width of 120 differs from the 100 an untouched button has in PlacementTest, so a
// width check tells whether the record was applied.
ButtonMap Record(std::uint8_t id, engine::Vector2 coord, int width = 120, int height = 90) {
    ButtonMap map;
    map.id = id;
    map.coord = coord;
    map.size = {width, height};
    map.enabled = true;
    return map;
}

class UIControlSchemeTest : public HudFixture {
protected:
    // A race scheme with a left brake (3), a left handbrake (6) and a left throttle (8), activated and shown.
    UIControlScheme& RaceScheme(ControlScheme kind) {
        UIControlScheme& scheme = AddScheme(kind);
        brake = &AddControl<BrakeButton>(scheme.GetSceneObject(), "Brake", {-500.0f, -250.0f}, 3);
        handbrake = &AddControl<HandbrakeButton>(scheme.GetSceneObject(), "Handbrake", {-500.0f, -100.0f}, 6);
        gas = &AddControl<ThrottleButton>(scheme.GetSceneObject(), "Gas", {500.0f, -250.0f}, 8);
        return scheme;
    }
    // RaceScheme only adds the controls, so tests call this afterwards. The extra 0.05 s carries
    // the run past the end of the fade instead of stopping exactly on it.
    void Show(UIControlScheme& scheme) {
        scheme.Activate(true, false, false);
        RunSeconds(UIControlScheme::ShowDelay + UIControlScheme::FadeSeconds + 0.05f);
    }

    // Null until RaceScheme has run; tests that build their scheme with AddScheme alone must not
    // use these.
    BrakeButton* brake = nullptr;
    HandbrakeButton* handbrake = nullptr;
    ThrottleButton* gas = nullptr;
};

struct PlacementCase {
    // Becomes the suffix of the test's name, so gtest needs it unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    std::uint8_t key;
    ButtonMap record;
    bool autoHandbrake;
    bool autoThrottle;
    SteeringControl steering;
    Placement expected;
};

class PlacementTest : public HudFixture, public testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, ARecordPlacesHidesOrLeavesTheButton) {
    const PlacementCase& c = GetParam();
    Settings().autoHandbrake = c.autoHandbrake;
    Settings().autoThrottle = c.autoThrottle;
    Settings().steeringControl = c.steering;
    // No row records {10, 20}, so finding the button there afterwards proves that it was not
    // moved.
    UIControlSchemeButton& button = AddControl<UIControlSchemeButton>("Button", {10.0f, 20.0f}, c.key);
    EXPECT_EQ(PlaceButton(c.key, button.Widget(), c.record), c.expected);
    const engine::Vector2 place = PlaceOf(button);
    if (c.expected == Placement::Shown) {
        EXPECT_EQ(place, c.record.coord);
        EXPECT_EQ(button.Size().x, c.record.size.x);
    } else {
        // Hidden and Unchanged both leave place and size alone; only the value PlaceButton returns
        // tells them apart.
        EXPECT_EQ(place, (engine::Vector2{10.0f, 20.0f}));
        EXPECT_EQ(button.Size().x, 100);
    }
}

// NaN is unequal even to itself, so a record carrying it has to be turned down before it reaches
// the transform.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr auto Buttons = SteeringControl::Buttons;

// Key 6 follows autoHandbrake: ManualHandbrake is shown although automatic throttle is on. Key 9
// is hidden by automatic throttle under Buttons, but shown with the same setting under Gamepad.
// The last three rows have a record with the right id and one bad value, a width of 0, a height of
// 5000 or a NaN x, and each gives Unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlacementTest,
    testing::Values(
        PlacementCase{"NoRecord", 3, ButtonMap{}, false, false, Buttons, Placement::Unchanged},
        PlacementCase{"Placed", 3, Record(3, {-300, 40}), false, false, Buttons, Placement::Shown},
        PlacementCase{"AutoHandbrake", 6, Record(6, {-300, 40}), true, false, Buttons, Placement::Hidden},
        PlacementCase{"ManualHandbrake", 6, Record(6, {-300, 40}), false, true, Buttons, Placement::Shown},
        PlacementCase{"AutoThrottle", 9, Record(9, {300, 40}), false, true, Buttons, Placement::Hidden},
        PlacementCase{"PadThrottle", 9, Record(9, {300, 40}), false, true, SteeringControl::Gamepad, Placement::Shown},
        PlacementCase{"ZeroSize", 3, Record(3, {1, 2}, 0, 90), false, false, Buttons, Placement::Unchanged},
        PlacementCase{"HugeSize", 3, Record(3, {1, 2}, 90, 5000), false, false, Buttons, Placement::Unchanged},
        PlacementCase{"NotANumber", 3, Record(3, {NaN, 2}), false, false, Buttons, Placement::Unchanged}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(UIControlSchemeTest, TheFirstRecordOfAKeyWinsAndTheLayoutKeepsOneRecordPerKey) {
    UIControlScheme& scheme = AddScheme(ControlScheme::ButtonsManual);
    // Assigned directly with both keys doubled, so the size is checked after the lookups: four
    // records have become two, and the later {-200, 0} and {200, 0} are gone.
    scheme.data = {Record(3, {-100, 0}), Record(4, {100, 0}), Record(3, {-200, 0}), Record(4, {200, 0})};
    EXPECT_EQ(scheme.GetButtonData(3).coord, (engine::Vector2{-100, 0}));
    EXPECT_EQ(scheme.GetButtonData(4).coord, (engine::Vector2{100, 0}));
    ASSERT_EQ(scheme.data.size(), 2u);
    EXPECT_EQ(scheme.GetButtonData(7).id, 0) << "no record: the invalid one";
}

TEST_F(UIControlSchemeTest, ARaceSchemeShowsAfterItsFadeAtTheSavedPlacesFallingBackToTheDefaults) {
    Settings().control = ControlScheme::ButtonsManual;
    Settings().autoThrottle = false;
    // The last argument picks the layout: false for the player's saved one, true for the defaults.
    // Key 3 is good in the saved layout, key 8 is saved with a width of 0 and so comes from the
    // defaults, and key 6 is in neither.
    PlayerDB::SetControlScheme(ControlScheme::ButtonsManual, {Record(3, {-420, -200}), Record(8, {0, 0}, 0, 90)},
                               false);
    PlayerDB::SetControlScheme(ControlScheme::ButtonsManual, {Record(8, {410, -190})}, true);
    PlayerDB::ChangeSchemeOpacity(70);
    UIControlScheme& scheme = RaceScheme(ControlScheme::ButtonsManual);
    scheme.Activate(true, false, false);
    EXPECT_FALSE(scheme.GetSceneObject().ActiveSelf()) << "hidden until the fade";
    // Stops 0.05 s short of the delay; the next run of 0.1 s plus the fade ends 0.05 s after both,
    // so the two checks bracket the moment the scheme becomes ready.
    RunSeconds(UIControlScheme::ShowDelay - 0.05f);
    EXPECT_FALSE(scheme.schemeReady);
    RunSeconds(0.1f + UIControlScheme::FadeSeconds);
    EXPECT_TRUE(scheme.schemeReady);
    EXPECT_TRUE(scheme.GetSceneObject().ActiveSelf());
    EXPECT_EQ(PlaceOf(*brake), (engine::Vector2{-420, -200}));
    EXPECT_EQ(PlaceOf(*gas), (engine::Vector2{410, -190})) << "a damaged record falls back to the default";
    EXPECT_EQ(PlaceOf(*handbrake), (engine::Vector2{-500, -100})) << "no record anywhere: the authored place";
    // The fade ends at a full panel alpha even though the stored opacity is 70; that opacity shows
    // up on the button's icon, as 0.7.
    EXPECT_EQ(scheme.Panel->Alpha(), 1.0f);
    brake->icon = brake->GetSceneObject().GetComponent<UIOstrelSprite>();
    scheme.SetOpacity(PlayerDB::GetSchemeOpacity());
    EXPECT_FLOAT_EQ(brake->icon->Alpha(), 0.7f);
}

TEST_F(UIControlSchemeTest, TheHandbrakeButtonsFollowTheAutomaticHandbrakeWhileTheSchemeIsEnabled) {
    Settings().autoHandbrake = true;
    UIControlScheme& scheme = RaceScheme(ControlScheme::ButtonsManual);
    Show(scheme);
    EXPECT_FALSE(handbrake->GetSceneObject().ActiveSelf());
    Settings().autoHandbrake = false;
    // The test invokes the event itself after each write to the setting, and the shown scheme
    // answers by switching the button on or off.
    PlayerDB::OnHandbrakeStateChanged.Invoke();
    EXPECT_TRUE(handbrake->GetSceneObject().ActiveSelf());
    Settings().autoHandbrake = true;
    PlayerDB::OnHandbrakeStateChanged.Invoke();
    EXPECT_FALSE(handbrake->GetSceneObject().ActiveSelf());
}

TEST_F(UIControlSchemeTest, SwitchingToManualThrottleShowsTheThrottleAtItsRecordedPlace) {
    Settings().autoThrottle = true;
    PlayerDB::SetControlScheme(ControlScheme::ButtonsAuto, {Record(8, {380, -210})}, false);
    UIControlScheme& scheme = RaceScheme(ControlScheme::ButtonsAuto);
    Show(scheme);
    EXPECT_FALSE(gas->GetSceneObject().ActiveSelf());
    Settings().autoThrottle = false;
    // Activating the same scheme again applies the new setting. The record's {380, -210} differs
    // from the authored {500, -250}, so the place shows that the record was used.
    Show(scheme);
    EXPECT_TRUE(gas->GetSceneObject().ActiveSelf());
    EXPECT_EQ(PlaceOf(*gas), (engine::Vector2{380, -210}));
}

TEST_F(UIControlSchemeTest, AHiddenEditorButtonKeepsItsRecordWhenOthersMove) {
    UIControlScheme& scheme = AddScheme(ControlScheme::ButtonsAuto);
    scheme.EditMode = true;
    auto& moved = AddControl<UIControlSchemeButton>(scheme.GetSceneObject(), "Brake", {-300, -200}, 3);
    auto& hidden = AddControl<UIControlSchemeButton>(scheme.GetSceneObject(), "Gas", {300, -200}, 8);
    scheme.data = {Record(3, {-100, -100}), Record(8, {250, -150})};
    // The hidden button stands at {300, -200} while its record says {250, -150}, so the last check
    // shows that AssignButtonMap does not overwrite the record of a disabled button.
    hidden.SetEnabled(false);
    moved.GetTransform().SetLocalPosition({-320.126f, -180.0f, 0.0f});
    scheme.AssignButtonMap(moved);
    scheme.AssignButtonMap(hidden);
    // Recorded places are rounded to two decimals: -320.126 becomes -320.13.
    EXPECT_EQ(scheme.GetButtonData(3).coord, (engine::Vector2{-320.13f, -180.0f}));
    EXPECT_EQ(scheme.GetButtonData(8).coord, (engine::Vector2{250, -150}));
}

TEST_F(UIControlSchemeTest, SavingASchemeThatIsNotThePlayersCurrentOneWritesNothing) {
    Settings().control = ControlScheme::ButtonsAuto;
    UIControlScheme& other = AddScheme(ControlScheme::ButtonsManual);
    other.EditMode = true;
    other.data = {Record(3, {-100, -100})};
    other.Save();
    EXPECT_FALSE(PlayerDB::LoadControlScheme(ControlScheme::ButtonsManual, false));
    // The same records under the player's current scheme do get written, so the missing layout
    // above comes from the scheme's kind and not from the data.
    UIControlScheme& current = AddScheme(ControlScheme::ButtonsAuto);
    current.EditMode = true;
    current.data = other.data;
    current.Save();
    EXPECT_TRUE(PlayerDB::LoadControlScheme(ControlScheme::ButtonsAuto, false));
}

} // namespace

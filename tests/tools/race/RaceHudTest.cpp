/*
 * Runs races under the in-game HUD and checks that what it shows agrees with the race: countdown,
 * control scheme, race-type panel, speed, laps, rival markers, bonus badges and the rank-match
 * badge. Most tests go through RaceUnderTheHud, which starts a race and steps until the HUD
 * reports itself created; only then are its panel and widgets read. Player settings and records
 * are written before the race starts, since the tests expect the race to come up with them. The
 * last suite swaps the autopilot for scripted keys and compares two runs from separate boots.
 */
#include "tools/GameRace.h"

#include "cars/controller/CarController.h"
#include "cars/modules/IComboLabel.h"
#include "cars/modules/IUIComboModule.h"
#include "cars/race/GamePhase.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/time/GameFrame.h"
#include "engine/time/Time.h"
#include "hud/controls/TurboButton.h"
#include "hud/controls/UIControlScheme.h"
#include "hud/ingame/Counter.h"
#include "hud/ingame/IModeIngameUI.h"
#include "hud/ingame/IngameMenu.h"
#include "hud/ingame/Speedometer.h"
#include "hud/ingame/UIEvent.h"
#include "hud/ingame/UIRival.h"
#include "hud/ingame/modes/Championship_IngameMenu.h"
#include "hud/ingame/modes/Drift_IngameMenu.h"
#include "hud/ingame/modes/Endurance_IngameMenu.h"
#include "hud/ingame/modes/Rallycross_IngameMenu.h"
#include "hud/ingame/modes/TimeTrial_IngameMenu.h"
#include "hud/ingame/modes/VS_IngameMenu.h"
#include "modes/GameMode.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "tools/FreeRaceTrack.h"
#include "tools/race/GameRaceFixture.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Cars::RaceTypeKind;
using Module::Core::GameManager;
using Module::Core::Phase;
using Module::UI::Counter;
using Module::UI::IngameMenu;

using RaceHudTest = tools_test::FreshGame<>;

// Steps the race until the condition holds or the seconds of game time ran out.
bool StepUntil(GameRace& race, const std::function<bool()>& done, float seconds = 60.0f) {
    // Measured in race time from this call, so successive waits each get their full allowance.
    const float until = race.Time() + seconds;
    while (!done() && race.Time() < until) {
        race.Step();
    }
    return done();
}

// Waits until the HUD has chosen its scheme and shown or hidden the scheme's turbo button as the car has a turbo.
void ExpectTurboShownAsTheCarHasOne(GameRace& race, IngameMenu& hud) {
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_TRUE(StepUntil(
        race, [&hud] { return hud.turboButton && hud.activeScheme && hud.activeScheme->schemeReady; }, 5.0f));
    const Module::Cars::CarController* car = hud.car.Get();
    ASSERT_NE(car, nullptr);
    // The button is read one frame after the scheme became ready, not in the same step.
    race.Step();
    EXPECT_EQ(hud.turboButton->GetSceneObject().ActiveSelf(), car->TurboModuleExists());
    // Without a turbo the button must be bound to no car at all, besides being hidden.
    EXPECT_EQ(hud.turboButton->car.Get(), car->TurboModuleExists() ? car : nullptr);
    // Sitting under the active scheme's transform rules out a button kept from another scheme.
    EXPECT_TRUE(hud.turboButton->GetTransform().IsChildOf(hud.activeScheme->GetTransform()));
}

TEST_F(RaceHudTest, TheCountdownStartsTheRaceUnderTheHudWithThePlayersScheme) {
    PlayerDB::Settings().control = ControlScheme::ButtonsManual;
    PlayerDB::Settings().steeringControl = SteeringControl::Buttons;
    PlayerDB::Settings().autoThrottle = false;
    GameRace race;
    GameRaceSetup setup;
    setup.type = RaceTypeKind::Championship;
    std::string error;
    ASSERT_TRUE(race.Start(setup, error)) << error;
    ASSERT_TRUE(StepUntil(race, [&] { return race.GamePhase() == Phase::COUNT_DOWN; }));
    ASSERT_TRUE(StepUntil(
        race, [] { return Counter::current.Get() != nullptr; }, 1.0f));
    // Timing starts when the counter appears rather than when the phase changes, so a delay
    // between the two does not enter the measured length.
    const double countFrom = engine::Time::UnscaledTime();
    ASSERT_TRUE(StepUntil(
        race, [&] { return race.GamePhase() == Phase::START; }, 10.0f));
    // Four counts in all: 4 x 0.7 = 2.8 s, or 4 x 1 = 4.0 s with the manual-rev start.
    const bool manualRev = Module::Core::GameMode::Current()->ManualRevStartEnabled();
    // A step, then three: 0.7 s each, 1 s with the manual-rev start.
    EXPECT_NEAR(engine::Time::UnscaledTime() - countFrom, manualRev ? 4.0 : 2.8, 0.05);

    IngameMenu* hud = IngameMenu::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(StepUntil(
        race, [hud] { return hud->created; }, 5.0f));
    EXPECT_TRUE(StepUntil(
        race, [hud] { return hud->HudAlpha() == 1.0f; }, IngameMenu::ManualRevShowDelay + 0.1f));
    ExpectTurboShownAsTheCarHasOne(race, *hud);
    EXPECT_EQ(hud->activeScheme->scheme, ControlScheme::ButtonsManual);
    // Exactly the active scheme's object may be on; two visible schemes would fail here.
    for (const auto& scheme : hud->schemes) {
        EXPECT_EQ(scheme->GetSceneObject().ActiveSelf(), scheme.Get() == hud->activeScheme.Get());
    }

    // A scheme change mid-race takes the new scheme's turbo button.
    const Module::UI::TurboButton* first = hud->turboButton.Get();
    PlayerDB::Settings().control = ControlScheme::ButtonsAuto;
    PlayerDB::Settings().autoThrottle = true;
    // No step runs between this call and the two checks below, so the HUD has to switch scheme
    // inside the event itself, not on its next update.
    PlayerDB::OnControlSchemeChanged.Invoke();
    EXPECT_EQ(hud->activeScheme->scheme, ControlScheme::ButtonsAuto);
    EXPECT_NE(hud->turboButton.Get(), first);
    ExpectTurboShownAsTheCarHasOne(race, *hud);
}

// Starts a race of the type and steps until the HUD has bound the car and made the race type's panel.
IngameMenu& RaceUnderTheHud(GameRace& race, const GameRaceSetup& setup) {
    std::string error;
    // ASSERT macros need a void function, so failures here are recorded with EXPECT and do not
    // stop the helper.
    EXPECT_TRUE(race.Start(setup, error)) << error;
    EXPECT_TRUE(StepUntil(race, [] { return IngameMenu::Instance() && IngameMenu::Instance()->created; }));
    return *IngameMenu::Instance();
}

// Everything but the type, track and cars included, stays at the setup's defaults.
IngameMenu& RaceUnderTheHud(GameRace& race, RaceTypeKind type) {
    GameRaceSetup setup;
    setup.type = type;
    return RaceUnderTheHud(race, setup);
}

template <typename Panel> bool HasPanel(const IngameMenu& hud) {
    // Accepts classes derived from Panel as well, and gives false when modeUI is null.
    return dynamic_cast<Panel*>(hud.modeUI) != nullptr;
}

struct PanelCase {
    const char* name;
    RaceTypeKind type;
    bool (*hasPanel)(const IngameMenu&);
};

// Shared by the panel suite and the key-driven suite, so a row added here adds a test to both.
// Unlike the finish menu, each type here has a panel class of its own.
const PanelCase PanelCases[] = {
    {"Championship", RaceTypeKind::Championship, HasPanel<Module::UI::Championship_IngameMenu>},
    {"Drift", RaceTypeKind::Drift, HasPanel<Module::UI::Drift_IngameMenu>},
    {"TimeTrial", RaceTypeKind::TimeTrial, HasPanel<Module::UI::TimeTrial_IngameMenu>},
    {"Rallycross", RaceTypeKind::Rallycross, HasPanel<Module::UI::Rallycross_IngameMenu>},
    {"Endurance", RaceTypeKind::Endurance, HasPanel<Module::UI::Endurance_IngameMenu>},
    {"VS", RaceTypeKind::VS, HasPanel<Module::UI::VS_IngameMenu>},
};

class RaceTypePanelTest : public RaceHudTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(RaceTypePanelTest, EveryRaceTypeRunsUnderItsOwnPanelAndTheGauges) {
    GameRace race;
    IngameMenu& hud = RaceUnderTheHud(race, GetParam().type);
    EXPECT_TRUE(GetParam().hasPanel(hud));
    EXPECT_TRUE(hud.speedometerExists);
    ASSERT_TRUE(StepUntil(
        race, [&] { return race.GamePhase() == Phase::START; }, 15.0f));
    // Nobody holds the gas through the count (the autopilot takes the wheel at START): too few revolutions, so
    // the count ends with go.
    const Module::Core::GameMode* mode = Module::Core::GameMode::Current();
    // The status is only looked at when the mode uses the manual-rev start; the go sign is
    // expected either way.
    if (mode->ManualRevStartEnabled()) {
        EXPECT_EQ(mode->GetManualRevStartStatus(), Module::Core::ManualRevStatus::LowRPM);
    }
    const Counter* counter = Counter::current.Get();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->go->ActiveSelf());
    EXPECT_FALSE(counter->perfect->ActiveSelf());
    // The speed label shows the speed the last slow update took.
    for (int frame = 0; frame < 300; ++frame) {
        race.Step();
    }
    const Module::UI::Speedometer& gauge = *hud.speedometer;
    // The label is compared with the value the gauge stored, not with the car's present speed,
    // which may have moved on since the last slow update.
    EXPECT_GE(gauge.currentSpeed, 0);
    EXPECT_EQ(gauge.speed->Text(), std::to_string(gauge.currentSpeed));
}

INSTANTIATE_TEST_SUITE_P(RaceTypes, RaceTypePanelTest, testing::ValuesIn(PanelCases),
                         [](const testing::TestParamInfo<PanelCase>& info) { return info.param.name; });

TEST_F(RaceHudTest, TheLapCounterFollowsTheLapsAndTheFirstRivalsGetTheMarkers) {
    GameRace race;
    GameRaceSetup setup;
    setup.type = RaceTypeKind::Endurance;
    setup.track = "OstenRing";
    setup.laps = 3;
    // More rivals than markers, so the test shows that the markers are limited by their own number
    // and not by the field.
    setup.rivalCarIds = {10001, 700001, 800001, 30001, 600001};
    IngameMenu& hud = RaceUnderTheHud(race, setup);
    auto* panel = dynamic_cast<Module::UI::Endurance_IngameMenu*>(hud.modeUI);
    ASSERT_NE(panel, nullptr);
    const Module::Core::RacerPlayer& player = Module::Core::RacerPlayer::Current();
    const int target = player.targetLaps;
    ASSERT_EQ(target, 3);
    // The label shows the lap being driven, completed laps plus one: 0 completed reads "1/3", and
    // 1 completed reads "2/3".
    EXPECT_EQ(panel->laps->Text(), "1/" + std::to_string(target));
    // The label is read right after the step that completes the lap, so it must be updated within
    // that same step.
    ASSERT_TRUE(StepUntil(
        race, [&] { return player.laps >= 1; }, 600.0f));
    EXPECT_EQ(panel->laps->Text(), "2/" + std::to_string(target));
    EXPECT_FALSE(panel->position->Text().empty());
    // Five rivals, three markers: the first three rivals in race order have one each.
    ASSERT_EQ(panel->RivalUIs.size(), 3u);
    for (const auto& marker : panel->RivalUIs) {
        EXPECT_TRUE(marker->GetSceneObject().ActiveSelf());
        EXPECT_NE(marker->rival, nullptr);
    }
}

// A bonus module that writes nothing.
class SilentModule : public Module::Cars::IUIComboModule {
public:
    void ToString(Module::Cars::IComboLabel& label) override { (void)label; }
};

TEST_F(RaceHudTest, TheBadgeRowCountsTheBadgesThatJoinedSinceItWasLastEmpty) {
    GameRace race;
    IngameMenu& hud = RaceUnderTheHud(race, RaceTypeKind::Championship);
    // The widgets are dereferenced from here on, so a missing one ends the test first.
    ASSERT_TRUE(hud.driftEvent && hud.turboEvent && hud.hiSpeedEvent && hud.comboNumLabel && hud.comboGradientBg);
    SilentModule module;
    Module::UI::UIEvent& drift = *hud.driftEvent;
    Module::UI::UIEvent& turbo = *hud.turboEvent;
    Module::UI::UIEvent& fast = *hud.hiSpeedEvent;
    for (Module::UI::UIEvent* badge : {&drift, &turbo, &fast}) {
        badge->Initialize(module);
    }
    const auto steps = [&race](float seconds) {
        // The seconds are turned into a number of game frames once, and the loop then counts
        // frames, not elapsed time.
        for (int frame = engine::GameFrame::In(seconds); frame > 0; --frame) {
            race.Step();
        }
    };
    hud.AddEvent(drift);
    steps(0.1f);
    // The first badge counts as 1, but the number label stays empty until a second one joins.
    EXPECT_EQ(hud.eventsNum, 1);
    EXPECT_TRUE(hud.comboNumLabel->Text().empty()) << "one badge shows no counter";
    hud.AddEvent(turbo);
    steps(0.2f);
    EXPECT_EQ(hud.comboNumLabel->Text(), "2");
    // The width follows the badges now in the row, at index count minus one: two badges take entry
    // 1.
    EXPECT_EQ(hud.comboGradientBg->Width(), hud.gradientBgSizes[1]);
    drift.Close();
    steps(0.5f);
    // One badge is left in the row, yet the running count stays at 2 because the row never
    // emptied.
    EXPECT_EQ(hud.activeEvents.size(), 1u) << "the drift badge faded out and left the row";
    hud.AddEvent(drift);
    steps(0.1f);
    // Drift joins a second time and is counted again: 3 joins, though only turbo and drift are in
    // the row.
    EXPECT_EQ(hud.comboNumLabel->Text(), "3");
    hud.AddEvent(fast);
    steps(0.2f);
    EXPECT_EQ(hud.comboNumLabel->Text(), "4");
    // Three badges are in the row, so entry 2 applies, while the label reads 4. Width and number
    // come from different counts.
    EXPECT_EQ(hud.comboGradientBg->Width(), hud.gradientBgSizes[2]);
    for (Module::UI::UIEvent* badge : {&drift, &turbo, &fast}) {
        badge->Close();
    }
    steps(0.5f);
    EXPECT_TRUE(hud.activeEvents.empty());
    // Only an empty row resets the count; the next badge would start again from 1.
    EXPECT_EQ(hud.eventsNum, 0);
    EXPECT_FALSE(hud.comboGradientBg->GetSceneObject().ActiveSelf());
}

struct VersusRaceCase {
    const char* name;
    // Races of the classic car's series already won: its fifth race (index 4) is a rank race, the fourth is not.
    int racesWon;
    bool rankMatch;
};

class VersusBadgeTest : public RaceHudTest, public testing::WithParamInterface<VersusRaceCase> {};

TEST_P(VersusBadgeTest, TheVersusPanelShowsTheRankMatchBadgeExactlyInARankRace) {
    constexpr std::int32_t ClassicCar = 30001;
    // Keyed by the same car id the setup races with, and written before Start so that the series
    // position is known when the race is made.
    PlayerDB::Games().vsRaces[ClassicCar] = GetParam().racesWon;
    GameRaceSetup setup;
    // The type is left at its default: the series flag alone must lead to the VS panel, as the
    // cast below checks.
    setup.versusSeries = true;
    setup.carId = ClassicCar;
    GameRace race;
    IngameMenu& hud = RaceUnderTheHud(race, setup);
    const auto* panel = dynamic_cast<const Module::UI::VS_IngameMenu*>(hud.modeUI);
    ASSERT_NE(panel, nullptr);
    // The badge object must exist in both cases; a plain race hides it and does not leave it null.
    ASSERT_TRUE(panel->rankMatch);
    EXPECT_EQ(Module::Core::GameMode::Current()->IsRankMatch(), GetParam().rankMatch);
    EXPECT_EQ(panel->rankMatch->ActiveSelf(), GetParam().rankMatch);
}

// 3 and 4 wins lie on either side of the change: the fourth race is plain, the fifth is a rank
// race.
INSTANTIATE_TEST_SUITE_P(Races, VersusBadgeTest,
                         testing::Values(VersusRaceCase{"PlainRace", 3, false}, VersusRaceCase{"RankRace", 4, true}),
                         [](const testing::TestParamInfo<VersusRaceCase>& info) { return info.param.name; });

// The player's own keys from the start: the throttle held, a tap to the left and one to the right.
std::vector<Module::Cars::RaceCarState> DriveByKeys(const PanelCase& type) {
    // Shared ownership keeps a handle here for pressing keys after the input system has been given
    // the backend.
    const auto scripted = std::make_shared<engine::ScriptedInput>();
    engine::Input::SetBackend(scripted);
    PlayerSettingsData& settings = PlayerDB::Settings();
    settings.control = ControlScheme::ButtonsManual;
    settings.steeringControl = SteeringControl::Buttons;
    settings.autoThrottle = false;
    GameRaceSetup setup;
    setup.type = type.type;
    // With the autopilot off, the scripted keys are the player's car's only driver.
    setup.autopilot = false;
    GameRace race;
    std::string error;
    // On the first track that offers the type, as the free race picks one.
    EXPECT_TRUE(Module::Cars::FreeRaceTrack(type.type, "", setup.track, error)) << error;
    EXPECT_TRUE(race.Start(setup, error)) << error;
    EXPECT_TRUE(StepUntil(race, [&race] { return race.GamePhase() == Phase::START; }));
    EXPECT_TRUE(IngameMenu::Instance() && type.hasPanel(*IngameMenu::Instance())) << "the race type's own panel";
    // Frames count from START. Left is held for frames 90 to 109 and right for 150 to 169, out of
    // 240.
    const std::pair<int, engine::Key> taps[] = {{90, engine::Key::LeftArrow}, {150, engine::Key::RightArrow}};
    // Pressed only once the race has started, so the countdown runs without gas. It is held to the
    // end and never released.
    scripted->Press(engine::Key::UpArrow);
    for (int frame = 0; frame < 240; ++frame) {
        for (const auto& [at, key] : taps) {
            // Keys change before the step of the same frame, so each run feeds a given frame the
            // same input.
            if (frame == at) {
                scripted->Press(key);
            } else if (frame == at + 20) {
                scripted->Release(key);
            }
        }
        race.Step();
    }
    std::vector<Module::Cars::RaceCarState> states;
    for (int index = 0; index < race.CarCount(); ++index) {
        states.push_back(race.State(index));
    }
    // Takes this run's script, with its throttle still down, off the input before the next run
    // sets up its own.
    engine::Input::SetBackend(nullptr);
    return states;
}

class KeyDrivenRaceTest : public RaceHudTest, public testing::WithParamInterface<PanelCase> {};

// Each race type under its HUD, driven by the player's keys rather than the autopilot, runs the same twice.
TEST_P(KeyDrivenRaceTest, EveryRaceTypeDrivenByKeysRunsBitForBitTheSameTwice) {
    const std::vector<Module::Cars::RaceCarState> first = DriveByKeys(GetParam());
    // The second run starts from a new boot; DriveByKeys then writes the settings and the input
    // again, so both runs begin alike.
    Reboot();
    const std::vector<Module::Cars::RaceCarState> second = DriveByKeys(GetParam());
    // Two empty results would compare equal, and front() below needs an element.
    ASSERT_FALSE(first.empty());
    // Equal runs would prove little if the car had stood still, so the player's car, first in the
    // list, must have moved.
    EXPECT_GT(first.front().progress, 10.0f) << "the keys drove the player's car along the road";
    EXPECT_TRUE(first == second);
}

INSTANTIATE_TEST_SUITE_P(RaceTypes, KeyDrivenRaceTest, testing::ValuesIn(PanelCases),
                         [](const testing::TestParamInfo<PanelCase>& info) { return info.param.name; });

} // namespace

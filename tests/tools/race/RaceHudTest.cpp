#include "tools/GameRace.h"

#include "cars/controller/CarController.h"
#include "cars/race/GamePhase.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "hud/controls/TurboButton.h"
#include "hud/controls/UIControlScheme.h"
#include "hud/ingame/Counter.h"
#include "hud/ingame/IngameMenu.h"
#include "modes/GameMode.h"
#include "race/flow/GameManager.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
    const float until = race.Time() + seconds;
    while (!done() && race.Time() < until) {
        race.Step();
    }
    return done();
}

// Waits until the HUD has chosen its scheme and shown or hidden the scheme's turbo button as the car has a turbo.
void ExpectTurboShownAsTheCarHasOne(GameRace& race, IngameMenu& hud) {
    ASSERT_TRUE(StepUntil(
        race, [&hud] { return hud.turboButton && hud.activeScheme && hud.activeScheme->schemeReady; }, 5.0f));
    const Module::Cars::CarController* car = hud.car.Get();
    ASSERT_NE(car, nullptr);
    race.Step();
    EXPECT_EQ(hud.turboButton->GetSceneObject().ActiveSelf(), car->TurboModuleExists());
    EXPECT_EQ(hud.turboButton->car.Get(), car->TurboModuleExists() ? car : nullptr);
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
    const double countFrom = engine::Time::UnscaledTime();
    ASSERT_TRUE(StepUntil(
        race, [&] { return race.GamePhase() == Phase::START; }, 10.0f));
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
    for (const auto& scheme : hud->schemes) {
        EXPECT_EQ(scheme->GetSceneObject().ActiveSelf(), scheme.Get() == hud->activeScheme.Get());
    }

    // A scheme change mid-race takes the new scheme's turbo button.
    const Module::UI::TurboButton* first = hud->turboButton.Get();
    PlayerDB::Settings().control = ControlScheme::ButtonsAuto;
    PlayerDB::Settings().autoThrottle = true;
    PlayerDB::OnControlSchemeChanged.Invoke();
    EXPECT_EQ(hud->activeScheme->scheme, ControlScheme::ButtonsAuto);
    EXPECT_NE(hud->turboButton.Get(), first);
    ExpectTurboShownAsTheCarHasOne(race, *hud);
}

} // namespace

/*
 * Drives one race per race type to the player's finish and checks what follows: the finish menu
 * comes up with the panel that suits the type, and the menus are then loaded exactly once. A
 * FinishCase carries the setup and a panel check; the single parameterized test starts a one-lap
 * race from it and steps on through the finish phase. A handler on the phase event counts the menu
 * loads meanwhile, so the count can be compared before, just after and well after the load.
 */
#include "tools/GameRace.h"

#include "engine/time/Time.h"
#include "hud/finish/Championship_FinishMenu.h"
#include "hud/finish/Drift_TimeTrial_FinishMenu.h"
#include "hud/finish/FinishMenu.h"
#include "hud/finish/FinishMenuResults.h"
#include "hud/finish/VS_FinishMenu.h"
#include "race/flow/GameManager.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Cars::RaceTypeKind;
using Module::Core::GameManager;
using Module::Core::Phase;
using Module::UI::FinishMenu;

template <typename Panel> bool PanelIs(const FinishMenu& menu) {
    // A null modeUI casts to null too, so a menu without a panel fails the check just as one with
    // the wrong panel does.
    return dynamic_cast<const Panel*>(menu.modeUI) != nullptr;
}

struct FinishCase {
    const char* name;
    RaceTypeKind type;
    const char* track;
    std::int32_t car;
    bool (*panelIs)(const FinishMenu&);
};

class RaceFinishTest : public tools_test::FreshGame<>, public testing::WithParamInterface<FinishCase> {
protected:
    static bool StepUntil(GameRace& race, const std::function<bool()>& done, float seconds) {
        // The limit is race time counted from this call, not wall-clock time.
        const float until = race.Time() + seconds;
        while (!done() && race.Time() < until) {
            race.Step();
        }
        // Asked once more after the loop, so a condition that came true on the very last step
        // still counts.
        return done();
    }
};

TEST_P(RaceFinishTest, EveryRaceTypeFinishesToItsPanelAndTheFinishMenuLoadsTheMenusOnce) {
    int menuLoads = 0;
    // The comparison adds 1 for LOAD_MENU and 0 for other phases. Added before Start, so a load at
    // any point of the race is counted.
    GameManager::OnGamePhaseChanged.Add(this, [&menuLoads](Phase phase) { menuLoads += phase == Phase::LOAD_MENU; });
    GameRace race;
    GameRaceSetup setup;
    setup.type = GetParam().type;
    setup.track = GetParam().track;
    // Car 0 in a case means the setup keeps its default car.
    if (GetParam().car != 0) {
        setup.carId = GetParam().car;
    }
    setup.laps = 1;
    std::string error;
    ASSERT_TRUE(race.Start(setup, error)) << error;
    ASSERT_TRUE(race.RunToFinish());
    ASSERT_TRUE(StepUntil(
        race, [] { return FinishMenu::Instance() != nullptr; }, 10.0f));
    const engine::Ref<FinishMenu> menu = FinishMenu::Instance();
    EXPECT_TRUE(GetParam().panelIs(*menu));
    // Still zero while the menu is up, so the one load counted below belongs to leaving the finish
    // phase.
    EXPECT_EQ(menuLoads, 0);
    ASSERT_TRUE(StepUntil(
        race, [] { return GameManager::Self()->phase != Phase::FINISH; }, 30.0f));
    EXPECT_EQ(menuLoads, 1);
    EXPECT_FALSE(menu) << "the finish menu went as it loaded the menus";
    // Nothing of the race asks for the menus again.
    StepUntil(
        race, [] { return false; }, 15.0f);
    EXPECT_EQ(menuLoads, 1);
    GameManager::OnGamePhaseChanged.Remove(this);
}

// Drift and TimeTrial share a panel class, as do Rallycross and Endurance, so six types map to
// four panels. The case names become test name suffixes and must stay unique.
INSTANTIATE_TEST_SUITE_P(RaceTypes, RaceFinishTest,
                         testing::Values(FinishCase{"Championship", RaceTypeKind::Championship, "VellmarRidge", 500001,
                                                    PanelIs<Module::UI::Championship_FinishMenu>},
                                         FinishCase{"Drift", RaceTypeKind::Drift, "TarnwickDocks", 600002,
                                                    PanelIs<Module::UI::Drift_TimeTrial_FinishMenu>},
                                         FinishCase{"TimeTrial", RaceTypeKind::TimeTrial, "SablecrestLoop", 800002,
                                                    PanelIs<Module::UI::Drift_TimeTrial_FinishMenu>},
                                         FinishCase{"Rallycross", RaceTypeKind::Rallycross, "QuillbeckRallycross", 0,
                                                    PanelIs<Module::UI::FinishMenuResults>},
                                         FinishCase{"Endurance", RaceTypeKind::Endurance, "OstenRing", 0,
                                                    PanelIs<Module::UI::FinishMenuResults>},
                                         FinishCase{"VS", RaceTypeKind::VS, "SablecrestLoop", 800002,
                                                    PanelIs<Module::UI::VS_FinishMenu>}),
                         [](const testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

} // namespace

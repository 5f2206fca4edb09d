/*
 * Checks which scene the game manager loads when its phase changes, and how much game time passes
 * between the request, the load and the phase that follows. SceneLoadTest listens to scene loads
 * and phase changes and keeps both with their times. A test typically puts the manager in a phase
 * with Enter, sets it moving with ChangeGamePhase or AbortGame, runs frames until an awaited phase
 * is on record, and then compares the records, the journal and the player's fuel.
 */
#include "GameManagerFixture.h"

#include "data/records/PlayerInventoryData.h"
#include "engine/core/SceneManager.h"
#include "ui/localization/Strings.h"
#include "ui/overlays/LoadingScreen.h"
#include "ui/overlays/Notify.h"
#include "ui/services/StoreServices.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace game_manager_test {
namespace {

class SceneLoadTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        engine::SceneManager::AddSceneLoaded([this](engine::Scene& scene, engine::LoadSceneMode) {
            loads.push_back(scene.Name());
            loadTimes.push_back(engine::Time::GameTime());
        });
        GameManager::OnGamePhaseChanged.Add(
            &phaseTimes, [this](Phase phase) { phaseTimes.emplace_back(phase, engine::Time::GameTime()); });
    }
    // Gives the time of the first entry, so a phase entered at 4.0 and again at 9.0 yields 4.0. A
    // phase with no record yields -1, which Entered reads as not entered.
    double PhaseTime(Phase phase) const {
        for (const auto& [entered, at] : phaseTimes) {
            if (entered == phase) {
                return at;
            }
        }
        return -1;
    }
    // Searches the whole record rather than the current phase, so it stays true after the manager
    // has moved on.
    bool Entered(Phase phase) const { return PhaseTime(phase) >= 0; }
    // Runs until the manager reaches one of the menu phases.
    bool RunToMenus() {
        return RunUntil(
            [this] { return Entered(Phase::MAIN_MENU) || Entered(Phase::VS_MAIN) || Entered(Phase::EVENTS_MENU); });
    }

    // The same handler fills loads and loadTimes, so one index means the same load in both. Read
    // loadTimes[0] only after a load has been recorded.
    std::vector<std::string> loads;
    std::vector<double> loadTimes;
    std::vector<std::pair<Phase, double>> phaseTimes;
};

struct WaitCase {
    bool eventMode;
    double wait;
};

class PreLoadWaitTest : public SceneLoadTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(PreLoadWaitTest, TheSceneLoadStartsAfterTheModesWait) {
    RecordingEventMode eventMode{journal};
    // The reference lets both cases share the steps below, and only the chosen mode is made
    // current.
    RecordingMode& racing = GetParam().eventMode ? eventMode : mode;
    racing.scene = "Menu";
    racing.MakeCurrent();
    Enter(Phase::MODE_CREATED);
    const double start = engine::Time::GameTime();
    manager->ChangeGamePhase(Phase::LEVEL_LOADING);
    ASSERT_TRUE(RunUntil([this] { return Entered(Phase::LEVEL_LOADED); }, 800));
    // Asserted because the next check reads loadTimes[0]. Comparing the whole list also fails the
    // test if a second scene was loaded.
    ASSERT_EQ(loads, (std::vector<std::string>{"Menu"}));
    // The load completes at the start of a later frame.
    EXPECT_NEAR(loadTimes[0] - start, GetParam().wait, 3 * FrameTime());
    // Two frames, then the 0.455 s fade wait, before the phase.
    EXPECT_NEAR(PhaseTime(Phase::LEVEL_LOADED) - loadTimes[0], 0.455 + 2 * FrameTime(), 2 * FrameTime());
    EXPECT_EQ(manager->CurrentChapter()->scene, "Menu");
    // eventMode is a local of this body, so the seam must stop pointing at it before it is
    // destroyed.
    Module::Core::RaceModeSeam::current = nullptr;
}

INSTANTIATE_TEST_SUITE_P(CareerAndOthers, PreLoadWaitTest,
                         ::testing::Values(WaitCase{true, 5.0}, WaitCase{false, 3.0}));

TEST_F(SceneLoadTest, TheTutorialLoadKeepsTheGarageAndEntersTheCinematicRightAfterTheLoad) {
    mode.scene = "Menu";
    manager->ChangeGamePhase(Phase::PREPARE_TUTORIAL);
    ASSERT_TRUE(RunUntil([this] { return Entered(Phase::TUTORIAL_CINEMATIC_STARTED); }, 400));
    // Half a frame of tolerance means the same frame: entering the phase one frame after the load
    // would already fail. The ordinary level load waits 0.455 s at this point.
    EXPECT_NEAR(PhaseTime(Phase::TUTORIAL_CINEMATIC_STARTED) - loadTimes[0], 0.0, FrameTime() / 2);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "garage-look:hidden@PREPARE_TUTORIAL"), 0);
}

TEST_F(SceneLoadTest, TheCameraThatStartsListeningLateIsHandedThePhaseOnce) {
    mode.scene = "Menu";
    mode.MakeCurrent();
    presentation.cameraListening = false;
    Enter(Phase::MODE_CREATED);
    manager->ChangeGamePhase(Phase::LEVEL_LOADING);
    ASSERT_TRUE(RunUntil([this] { return Entered(Phase::LEVEL_LOADED); }, 800));
    RunFrames(3);
    // The phase is entered and three frames pass while the camera is deaf. The three frames after
    // it starts listening leave room for a repeat, so a count of 0 means the phase was lost and 2
    // or more that it was handed over again.
    presentation.cameraListening = true;
    RunFrames(3);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "camera:LEVEL_LOADED@LEVEL_LOADED"), 1);
}

struct AbortCase {
    bool versus;
    bool events;
    Phase destination;
};

class AbortDestinationTest : public SceneLoadTest, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(AbortDestinationTest, AnAbandonedRaceReturnsToTheMenuItCameFrom) {
    mode.versus = GetParam().versus;
    mode.events = GetParam().events;
    mode.MakeCurrent();
    Enter(Phase::START);
    manager->AbortGame(false);
    // RunToMenus accepts whichever of the three menu phases comes first, so the check after it is
    // what tells the right destination from a wrong one.
    ASSERT_TRUE(RunToMenus());
    EXPECT_TRUE(Entered(GetParam().destination));
    EXPECT_EQ(loads, (std::vector<std::string>{"Menu"}));
}

INSTANTIATE_TEST_SUITE_P(ByMode, AbortDestinationTest,
                         ::testing::Values(AbortCase{true, false, Phase::VS_MAIN},
                                           AbortCase{false, true, Phase::EVENTS_MENU},
                                           AbortCase{false, false, Phase::MAIN_MENU}));

// Leaving from FINISH goes through the rewards, unlike an abort from START, which reaches a menu
// without this phase being awaited.
TEST_F(SceneLoadTest, AFinishedRaceEntersTheRewardsFirst) {
    mode.MakeCurrent();
    Enter(Phase::FINISH);
    manager->ChangeGamePhase(Phase::LOAD_MENU);
    ASSERT_TRUE(RunUntil([this] { return Entered(Phase::GAME_OVER_REWARDS); }));
    EXPECT_FALSE(Entered(Phase::MAIN_MENU));
}

TEST_F(SceneLoadTest, AnAbortWithARefundGivesTheFuelBackShowsItForTwoSecondsAndWaitsBeforeTheMenus) {
    using Module::UI::Notify;
    // Spending two units first leaves room for the one that comes back, so a tank that starts full
    // cannot hide the refund.
    PlayerDB::Inventory().SpendFuel(2);
    const int fuelBefore = PlayerDB::Inventory().Fuel();
    mode.MakeCurrent();
    Enter(Phase::START);
    manager->AbortGame(true);
    ASSERT_TRUE(RunUntil([] { return Notify::current() != nullptr; }));
    // The notice is timed on the unscaled clock, while the phase and load records use game time.
    // The two must not be mixed in one subtraction.
    const double shownAt = engine::Time::UnscaledTime();
    EXPECT_EQ(PlayerDB::Inventory().Fuel(), fuelBefore + 1);
    EXPECT_EQ(Notify::current()->earnFundsMsg->Text(),
              Strings::LocalizeFormat("Notify.Msg.Refunded", Strings::Argument(std::string("1"))));
    EXPECT_TRUE(Notify::current()->fuelIcon->ActiveSelf());
    ASSERT_TRUE(RunToMenus());
    // The refund request is kept on the manager and outlives the call, so it has to be down again
    // by the time the menus are reached.
    EXPECT_FALSE(manager->refundFuelInAbort);
    EXPECT_NEAR(PhaseTime(Phase::MAIN_MENU) - loadTimes[0], 1.9, 2 * FrameTime());
    // The notice outlasts the wait: it starts to go 2.2 s after it came.
    ASSERT_TRUE(RunUntil([] { return Notify::current() == nullptr || Notify::current()->IsDestroying(); }));
    EXPECT_NEAR(engine::Time::UnscaledTime() - shownAt, 2.2, 2 * FrameTime());
}

TEST_F(SceneLoadTest, AnAbortWithoutARefundKeepsTheFuelAndGoesStraightToTheMenus) {
    PlayerDB::Inventory().SpendFuel(2);
    const int fuelBefore = PlayerDB::Inventory().Fuel();
    mode.MakeCurrent();
    Enter(Phase::COUNT_DOWN);
    manager->AbortGame(false);
    ASSERT_TRUE(RunToMenus());
    EXPECT_EQ(PlayerDB::Inventory().Fuel(), fuelBefore);
    // The counterpart of the 1.9 s wait above: without a refund the menu phase comes within a
    // frame of the load.
    EXPECT_NEAR(PhaseTime(Phase::MAIN_MENU) - loadTimes[0], 0.0, FrameTime());
}

TEST_F(SceneLoadTest, AnAbortOutsideTheRaceDoesNothing) {
    mode.MakeCurrent();
    // A refund is asked for each time, so the empty journal and unchanged phase show that the
    // request is dropped whole in these phases.
    for (const Phase phase : {Phase::LEVEL_LOADED, Phase::FINISH, Phase::MAIN_MENU}) {
        Enter(phase);
        manager->AbortGame(true);
        EXPECT_EQ(manager->phase, phase);
    }
    EXPECT_TRUE(journal.entries.empty());
}

// The race gets its one unit of fuel back and the tutorial gets none, so refunded is the exact
// change expected after the failed load.
struct FailedLoadCase {
    bool tutorial;
    int refunded;
};

class FailedLevelLoadTest : public SceneLoadTest, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLevelLoadTest, ARaceSceneThatDoesNotLoadEndsBackInTheMenusWithTheFuelRefunded) {
    PlayerDB::Inventory().SpendFuel(2);
    const int fuelBefore = PlayerDB::Inventory().Fuel();
    mode.scene = "NoSuchTrack";
    mode.tutorial = GetParam().tutorial;
    mode.MakeCurrent();
    Enter(Phase::MODE_CREATED);
    manager->ChangeGamePhase(Phase::LEVEL_LOADING);
    ASSERT_TRUE(RunToMenus());
    EXPECT_TRUE(Entered(Phase::MAIN_MENU));
    EXPECT_FALSE(Entered(Phase::LEVEL_LOADED));
    // The failure road has to take the loading screen down itself, since LEVEL_LOADED is not
    // entered here.
    EXPECT_EQ(Module::UI::LoadingScreen::current(), nullptr);
    EXPECT_EQ(PlayerDB::Inventory().Fuel(), fuelBefore + GetParam().refunded);
}

INSTANTIATE_TEST_SUITE_P(RaceAndTutorial, FailedLevelLoadTest,
                         ::testing::Values(FailedLoadCase{false, 1}, FailedLoadCase{true, 0}));

// No mode is made current, so there is no scene name to take from one, and the manager must still
// find its way to the main menu.
TEST_F(SceneLoadTest, ALevelLoadWithoutAModeEndsBackInTheMenus) {
    Enter(Phase::MODE_CREATED);
    manager->ChangeGamePhase(Phase::LEVEL_LOADING);
    ASSERT_TRUE(RunToMenus());
    EXPECT_TRUE(Entered(Phase::MAIN_MENU));
}

class BusyStore : public UiStoreServices {
public:
    bool AdShowing() override { return adShowing; }
    bool IsPurchasing() override { return purchasing; }
    bool adShowing = false;
    bool purchasing = false;
};

TEST_F(SceneLoadTest, NoReloadWhileAnAdPlaysOrAPurchaseRuns) {
    BusyStore store;
    // Declared after the store so that it is destroyed first, while the store it refers to still
    // exists.
    testing_support::ScopedService<UiStoreServices> storeSlot{store};
    Enter(Phase::MAIN_MENU);
    // Exactly one flag is up in each pass, the ad first and then the purchase, so either one must
    // hold the reload back alone. The 1.5 s run gives a delayed reload time to show itself.
    for (const bool ad : {true, false}) {
        store.adShowing = ad;
        store.purchasing = !ad;
        GameManager::ReloadGameAsync();
        RunSeconds(1.5);
        EXPECT_EQ(manager->phase, Phase::MAIN_MENU);
        EXPECT_TRUE(loads.empty());
    }
}

} // namespace
} // namespace game_manager_test

/*
 * Checks how ChangeGamePhase moves the game from phase to phase and in which order the mode, the
 * menus and the phase listeners hear of it. Journal entries read "who:what@phase", where the part
 * after '@' is the phase held when the entry was written, so comparing the journal also shows
 * whether a step ran before or after the field changed. A table covers one transition into each
 * phase; the other tests cover repeated, ignored, nested and delayed requests, and the manager's
 * start-up, menu and chapter rules. Enter puts the manager into a starting phase without leaving
 * entries behind.
 */
#include "GameManagerFixture.h"

#include "data/records/PlayerMiscData.h"
#include "ui/overlays/NoActonDialog.h"
#include "ui/overlays/PopupMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace game_manager_test {
namespace {

using Entries = std::vector<std::string>;

// One call of ChangeGamePhase from one phase to another. The expected entries are the whole
// journal, including those of a following phase that the call enters by itself.
struct PhaseCase {
    Phase from;
    Phase to;
    // What the listener, the mode and the neighbours see during the call, in order.
    Entries expected;
    // How long the steps that come later take.
    float laterSeconds = 0.0f;
};

// Whether the current game mode hears of a phase before the phase listeners, after them or never.
enum class ModeHears { BeforeListeners, AfterListeners, Never };

// States the rule apart from the table's entries, so the two check each other. A phase not named
// here counts as BeforeListeners; a new phase that behaves otherwise needs its own case.
ModeHears ModeHearsOf(Phase phase) {
    switch (phase) {
    case Phase::MODE_CREATED:
    case Phase::LEVEL_LOADING:
    case Phase::GAME_OVER_REWARDS:
    case Phase::GAME_ABORTED:
        return ModeHears::AfterListeners;
    case Phase::FIRST_LAUNCH:
    case Phase::MAIN_MENU:
    case Phase::CREATE_PROFILE:
    case Phase::VS_MAIN:
    case Phase::EVENTS_MENU:
        return ModeHears::Never;
    // LOAD_MENU belongs here too: its mode entry comes first, although it still carries the old
    // phase after '@'.
    default:
        return ModeHears::BeforeListeners;
    }
}

// The entry's position in the journal; the journal's end when there is none.
std::ptrdiff_t Position(const Entries& entries, const std::string& prefix) {
    // Callers pass a prefix ending in '@', so the phase name must match whole while the phase held
    // at that moment stays open: "mode:LOAD_MENU@" finds "mode:LOAD_MENU@FINISH". The first match
    // counts.
    const auto found =
        std::ranges::find_if(entries, [&prefix](const std::string& entry) { return entry.starts_with(prefix); });
    return found - entries.begin();
}

// Makes a failing case print as "START -> FINISH" rather than as raw bytes.
void PrintTo(const PhaseCase& phaseCase, std::ostream* out) {
    *out << Module::Core::PhaseName(phaseCase.from) << " -> " << Module::Core::PhaseName(phaseCase.to);
}

class PhaseTableTest : public GameManagerFixture, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(PhaseTableTest, EachPhaseRunsItsStepsInTheOrderOfTheTable) {
    const PhaseCase& phaseCase = GetParam();
    // Without a current mode there would be nobody to write the "mode:" entries.
    mode.MakeCurrent();
    Enter(phaseCase.from);
    manager->ChangeGamePhase(phaseCase.to);
    // Zero for the rows whose steps all happen inside the call; the cinematic skip needs 0.5 s for
    // its delayed ones.
    RunSeconds(phaseCase.laterSeconds);
    EXPECT_EQ(journal.entries, phaseCase.expected);

    // The field holds the new phase when the listeners hear of it, and the mode hears of it where the rule says.
    const std::string name = Module::Core::PhaseName(phaseCase.to);
    const std::ptrdiff_t event = Position(journal.entries, "event:" + name + "@");
    // Fatal on purpose: without the event, the position equals the journal's size and the next
    // line would read past its end.
    ASSERT_LT(event, std::ssize(journal.entries));
    EXPECT_EQ(journal.entries[event], "event:" + name + "@" + name);
    // Searched by prefix since the phase held may be the old one, as with LOAD_MENU.
    const std::ptrdiff_t told = Position(journal.entries, "mode:" + name + "@");
    switch (ModeHearsOf(phaseCase.to)) {
    case ModeHears::BeforeListeners:
        EXPECT_LT(told, event);
        break;
    case ModeHears::AfterListeners:
        EXPECT_GT(told, event);
        // A missing entry has the journal's size as its position and would pass the check above,
        // so this one proves that the mode was told at all.
        EXPECT_LT(told, std::ssize(journal.entries));
        break;
    case ModeHears::Never:
        EXPECT_EQ(told, std::ssize(journal.entries));
        break;
    }
}

// Builds the table anew on each call, for the parameterised suite and for the coverage check. A
// phase must be the target of exactly one row; the order of the rows is free. In a row, a suffix
// that still names the starting phase marks a step done before the field is written, such as
// "menu:main@GAME_OVER_REWARDS" on the way to MAIN_MENU.
std::vector<PhaseCase> PhaseCases() {
    return {
        // The listeners hear of it before its road starts: a new player's tutorial road moves on at once.
        PhaseCase{Phase::NOT_SET,
                  Phase::FIRST_LAUNCH,
                  {"event:FIRST_LAUNCH@FIRST_LAUNCH", "mode:reset@PREPARE_TUTORIAL", "factory:vs@PREPARE_TUTORIAL",
                   "mode:PREPARE_TUTORIAL@PREPARE_TUTORIAL", "event:PREPARE_TUTORIAL@PREPARE_TUTORIAL"}},
        // The main menu is shown before the phase is written.
        PhaseCase{
            Phase::GAME_OVER_REWARDS, Phase::MAIN_MENU, {"menu:main@GAME_OVER_REWARDS", "event:MAIN_MENU@MAIN_MENU"}},
        PhaseCase{Phase::MAIN_MENU,
                  Phase::MODE_CREATED,
                  {"event:MODE_CREATED@MODE_CREATED", "mode:MODE_CREATED@MODE_CREATED"}},
        PhaseCase{Phase::MODE_CREATED,
                  Phase::LEVEL_LOADING,
                  {"event:LEVEL_LOADING@LEVEL_LOADING", "mode:LEVEL_LOADING@LEVEL_LOADING",
                   "garage-look:hidden@LEVEL_LOADING"}},
        PhaseCase{
            Phase::LEVEL_LOADING,
            Phase::LEVEL_LOADED,
            {"mode:LEVEL_LOADED@LEVEL_LOADED", "scene-changed:true@LEVEL_LOADED", "event:LEVEL_LOADED@LEVEL_LOADED"}},
        PhaseCase{
            Phase::LEVEL_LOADED, Phase::COUNT_DOWN, {"mode:COUNT_DOWN@COUNT_DOWN", "event:COUNT_DOWN@COUNT_DOWN"}},
        PhaseCase{Phase::COUNT_DOWN, Phase::START, {"mode:START@START", "event:START@START"}},
        PhaseCase{Phase::START, Phase::FINISH, {"mode:FINISH@FINISH", "event:FINISH@FINISH"}},
        // The mode hears of the menu load before the phase is written.
        PhaseCase{Phase::FINISH, Phase::LOAD_MENU, {"mode:LOAD_MENU@FINISH", "event:LOAD_MENU@LOAD_MENU"}},
        PhaseCase{Phase::LOAD_MENU,
                  Phase::GAME_OVER_REWARDS,
                  {"event:GAME_OVER_REWARDS@GAME_OVER_REWARDS", "mode:GAME_OVER_REWARDS@GAME_OVER_REWARDS"}},
        PhaseCase{Phase::NOT_SET,
                  Phase::PREPARE_TUTORIAL,
                  {"mode:reset@PREPARE_TUTORIAL", "factory:vs@PREPARE_TUTORIAL",
                   "mode:PREPARE_TUTORIAL@PREPARE_TUTORIAL", "event:PREPARE_TUTORIAL@PREPARE_TUTORIAL"}},
        PhaseCase{Phase::PREPARE_TUTORIAL,
                  Phase::TUTORIAL_CINEMATIC_STARTED,
                  {"mode:TUTORIAL_CINEMATIC_STARTED@TUTORIAL_CINEMATIC_STARTED",
                   "event:TUTORIAL_CINEMATIC_STARTED@TUTORIAL_CINEMATIC_STARTED"}},
        PhaseCase{Phase::TUTORIAL_CINEMATIC_STARTED,
                  Phase::TUTORIAL_CINEMATIC_COMPLETE,
                  {"mode:TUTORIAL_CINEMATIC_COMPLETE@TUTORIAL_CINEMATIC_COMPLETE",
                   "event:TUTORIAL_CINEMATIC_COMPLETE@TUTORIAL_CINEMATIC_COMPLETE"}},
        PhaseCase{Phase::TUTORIAL_CINEMATIC_COMPLETE,
                  Phase::CONTROLS_TUTORIAL_START,
                  {"mode:CONTROLS_TUTORIAL_START@CONTROLS_TUTORIAL_START",
                   "event:CONTROLS_TUTORIAL_START@CONTROLS_TUTORIAL_START"}},
        PhaseCase{Phase::CONTROLS_TUTORIAL_START,
                  Phase::CONTROLS_TUTORIAL_COMPLETE,
                  {"mode:CONTROLS_TUTORIAL_COMPLETE@CONTROLS_TUTORIAL_COMPLETE",
                   "event:CONTROLS_TUTORIAL_COMPLETE@CONTROLS_TUTORIAL_COMPLETE"}},
        PhaseCase{Phase::FIRST_LAUNCH,
                  Phase::CREATE_PROFILE,
                  {"event:CREATE_PROFILE@CREATE_PROFILE", "menu:create-profile@CREATE_PROFILE"}},
        // Without a transition overlay there is no fade to wait for: the abort road goes on at once.
        PhaseCase{
            Phase::START, Phase::GAME_ABORTED, {"event:GAME_ABORTED@GAME_ABORTED", "mode:GAME_ABORTED@GAME_ABORTED"}},
        PhaseCase{Phase::GAME_OVER_REWARDS, Phase::VS_MAIN, {"event:VS_MAIN@VS_MAIN", "menu:vs@VS_MAIN"}},
        PhaseCase{Phase::FINISH, Phase::PODIUM, {"mode:PODIUM@PODIUM", "event:PODIUM@PODIUM"}},
        // The mode is deleted before the events menu shows, so it never hears of the phase.
        PhaseCase{Phase::GAME_OVER_REWARDS,
                  Phase::EVENTS_MENU,
                  {"mode:reset@GAME_OVER_REWARDS", "menu:events@GAME_OVER_REWARDS", "event:EVENTS_MENU@EVENTS_MENU"}},
        // Set at once; the mode and the listeners hear of it a moment later, and the controls lesson follows.
        PhaseCase{Phase::TUTORIAL_CINEMATIC_STARTED,
                  Phase::TUTORIAL_CINEMATIC_SKIP,
                  {"mode:TUTORIAL_CINEMATIC_SKIP@TUTORIAL_CINEMATIC_SKIP",
                   "event:TUTORIAL_CINEMATIC_SKIP@TUTORIAL_CINEMATIC_SKIP",
                   "mode:CONTROLS_TUTORIAL_START@CONTROLS_TUTORIAL_START",
                   "event:CONTROLS_TUTORIAL_START@CONTROLS_TUTORIAL_START"},
                  0.5f},
    };
}

INSTANTIATE_TEST_SUITE_P(EveryPhase, PhaseTableTest, ::testing::ValuesIn(PhaseCases()));

// Compares the sorted targets of the table with the enum's range, so a missing phase fails and so
// does one listed twice.
TEST(PhaseTableCases, CoverEveryPhase) {
    std::vector<Phase> covered;
    for (const PhaseCase& phaseCase : PhaseCases()) {
        covered.push_back(phaseCase.to);
    }
    std::ranges::sort(covered);
    std::vector<Phase> every;
    // Runs over ints because an enum class has no increment. NOT_SET is left out, as it cannot be
    // asked for. A phase added behind TUTORIAL_CINEMATIC_SKIP would need the upper bound moved, or
    // this check would not demand a row for it.
    for (int value = static_cast<int>(Phase::FIRST_LAUNCH); value <= static_cast<int>(Phase::TUTORIAL_CINEMATIC_SKIP);
         ++value) {
        every.push_back(static_cast<Phase>(value));
    }
    EXPECT_EQ(covered, every);
}

// The first launch is set and raised before its road starts, which moves on to the next phase at once.
TEST_F(GameManagerFixture, TheFirstLaunchIsRaisedBeforeItsRoadIsChosenByTheTutorialsProgress) {
    // The unfinished tutorial has to come first: TutorialEnd changes the player's record and
    // nothing in the loop takes that back.
    for (const auto& [tutorialDone, next] :
         {std::pair{false, Phase::PREPARE_TUTORIAL}, std::pair{true, Phase::MAIN_MENU}}) {
        if (tutorialDone) {
            PlayerDB::Misc().TutorialEnd();
        }
        // Drops the first round's entries, so front() below is the first entry of this round.
        journal.entries.clear();
        Enter(Phase::NOT_SET);
        manager->ChangeGamePhase(Phase::FIRST_LAUNCH);
        ASSERT_FALSE(journal.entries.empty());
        EXPECT_EQ(journal.entries.front(), "event:FIRST_LAUNCH@FIRST_LAUNCH");
        // The next phase is reached before ChangeGamePhase returns; no frame is run in between.
        EXPECT_EQ(manager->phase, next);
    }
}

TEST_F(GameManagerFixture, ANewPlayerRacerTakesTheCarOffTheTurntable) {
    engine::SceneObject& turntable = engine::SceneObject::Create("Turntable");
    // The turntable is set up with this tag and a recording platform before CreatePlayer runs, so
    // that the removal of its car shows in the journal.
    turntable.SetTag("Respawn");
    turntable.AddComponent<RecordingPlatform>().journal = &journal;
    manager->CreatePlayer(nullptr);
    // The journal appends the current phase to the entry, so the expected text is built from it.
    // Exactly one is wanted: the car is taken off once.
    EXPECT_EQ(std::ranges::count(journal.entries,
                                 std::string("platform:destroy-car@") + Module::Core::PhaseName(manager->phase)),
              1);
}

// The main menu is the exception to the rule that an unchanged phase does nothing. Showing the
// menu is repeated, while the listeners and the mode hear nothing, since the phase has not
// changed.
TEST_F(GameManagerFixture, TheMainMenuAskedForAgainIsShownAgainWithoutAnEvent) {
    mode.MakeCurrent();
    Enter(Phase::MAIN_MENU);
    manager->ChangeGamePhase(Phase::MAIN_MENU);
    EXPECT_EQ(journal.entries, (Entries{"menu:main@MAIN_MENU"}));
}

TEST_F(GameManagerFixture, AnyOtherUnchangedPhaseDoesNothing) {
    mode.MakeCurrent();
    Enter(Phase::START);
    manager->ChangeGamePhase(Phase::START);
    EXPECT_TRUE(journal.entries.empty());
}

TEST_F(GameManagerFixture, NotSetAndValuesOutsideTheEnumAreIgnored) {
    mode.MakeCurrent();
    Enter(Phase::START);
    // 0 is NOT_SET. The table's 21 phases follow it, so -1 and 22 lie just outside the enum on
    // either side and 99 far beyond.
    for (const int value : {0, -1, 22, 99}) {
        manager->ChangeGamePhase(static_cast<Phase>(value));
    }
    EXPECT_EQ(manager->phase, Phase::START);
    // An ignored value leaves no trace: the phase stays and nobody is told.
    EXPECT_TRUE(journal.entries.empty());
}

// Starts from slow motion, as the leave prompt leaves it, and expects both clocks to be back to
// normal when the call returns.
TEST_F(GameManagerFixture, ThePhasesThatResetTimeLeaveTheTimeScaleAtOne) {
    for (const Phase phase :
         {Phase::MAIN_MENU, Phase::MODE_CREATED, Phase::FINISH, Phase::LOAD_MENU, Phase::GAME_OVER_REWARDS,
          Phase::GAME_ABORTED, Phase::VS_MAIN, Phase::PODIUM, Phase::EVENTS_MENU}) {
        // Entered again for each phase, so that each request is a real change from a phase in a
        // race.
        Enter(Phase::START);
        engine::Time::SetTimeScale(0.1f);
        // The fixed step shrinks with the scale: 0.02 s * 0.1 = 0.002 s. Both have to be restored
        // together, or physics would step at the wrong rate.
        engine::Time::SetFixedDeltaTime(0.002f);
        manager->ChangeGamePhase(phase);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << Module::Core::PhaseName(phase);
        EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f) << Module::Core::PhaseName(phase);
    }
}

// The parameter is the time scale in force during the skip.
class CinematicSkipTest : public GameManagerFixture, public ::testing::WithParamInterface<float> {};

// The skip has three moments: the field changes in the call, the mode and listeners hear of it at
// 0.2 s, and the controls lesson starts at 0.4 s.
TEST_P(CinematicSkipTest, TheSkipSetsAtOnceRaisesAfterAFifthAndMovesOnAfterTwoFifthsOfRealTime) {
    mode.MakeCurrent();
    Enter(Phase::TUTORIAL_CINEMATIC_STARTED);
    engine::Time::SetTimeScale(GetParam());
    manager->ChangeGamePhase(Phase::TUTORIAL_CINEMATIC_SKIP);
    EXPECT_EQ(manager->phase, Phase::TUTORIAL_CINEMATIC_SKIP);
    // The phase is already written here, but nobody has been told of it yet.
    EXPECT_TRUE(journal.entries.empty());

    // Unscaled time is measured because the waits must not stretch in slow motion.
    const double start = engine::Time::UnscaledTime();
    // -1 marks a moment that has not come; the wait below ends once movedOnAt is no longer
    // negative.
    double raisedAt = -1;
    double movedOnAt = -1;
    // The event for the skip fills raisedAt and that of the following phase fills movedOnAt.
    GameManager::OnGamePhaseChanged.Add(&raisedAt, [&](Phase phase) {
        const double at = engine::Time::UnscaledTime() - start;
        (phase == Phase::TUTORIAL_CINEMATIC_SKIP ? raisedAt : movedOnAt) = at;
    });
    ASSERT_TRUE(RunUntil([&] { return movedOnAt >= 0; }, 120));
    // A wait ends on a frame and not in between, hence the tolerance of one and a half frames.
    EXPECT_NEAR(raisedAt, 0.2, 1.5 * FrameTime());
    EXPECT_NEAR(movedOnAt, 0.4, 1.5 * FrameTime());
    EXPECT_EQ(journal.entries, (Entries{"mode:TUTORIAL_CINEMATIC_SKIP@TUTORIAL_CINEMATIC_SKIP",
                                        "event:TUTORIAL_CINEMATIC_SKIP@TUTORIAL_CINEMATIC_SKIP",
                                        "mode:CONTROLS_TUTORIAL_START@CONTROLS_TUTORIAL_START",
                                        "event:CONTROLS_TUTORIAL_START@CONTROLS_TUTORIAL_START"}));
}

// At a scale of 0.25, 0.4 s of real time is just 0.1 s of game time; waits counted in game time
// would end at 1.6 s and fail.
INSTANTIATE_TEST_SUITE_P(AtFullAndSlowTime, CinematicSkipTest, ::testing::Values(1.0f, 0.25f));

TEST_F(GameManagerFixture, TheSkipIsIgnoredOutsideTheCinematic) {
    mode.MakeCurrent();
    // TUTORIAL_CINEMATIC_COMPLETE is among them: once the cinematic has ended there is nothing
    // left to skip.
    for (const Phase from : {Phase::CONTROLS_TUTORIAL_START, Phase::TUTORIAL_CINEMATIC_COMPLETE, Phase::START}) {
        Enter(from);
        manager->ChangeGamePhase(Phase::TUTORIAL_CINEMATIC_SKIP);
        EXPECT_EQ(manager->phase, from);
    }
    // Gives delayed steps time to show up; at sixty frames a second, 40 frames outlast the 0.4 s
    // of a real skip.
    RunFrames(40);
    EXPECT_TRUE(journal.entries.empty());
}

// A request made from inside a listener is neither queued nor refused. The inner change runs
// through all its steps, and the outer call must not write its own phase back afterwards.
TEST_F(GameManagerFixture, APhaseAskedForByAListenerRunsToCompletionBeforeTheOuterCallReturns) {
    mode.MakeCurrent();
    Enter(Phase::COUNT_DOWN);
    // The expected order has "event:START@START" before the entries for FINISH, so the journal's
    // listener must hear of START before this one asks for the next phase.
    GameManager::OnGamePhaseChanged.Add(manager, [this](Phase phase) {
        if (phase == Phase::START) {
            manager->ChangeGamePhase(Phase::FINISH);
        }
    });
    manager->ChangeGamePhase(Phase::START);
    EXPECT_EQ(manager->phase, Phase::FINISH);
    EXPECT_EQ(journal.entries,
              (Entries{"mode:START@START", "event:START@START", "mode:FINISH@FINISH", "event:FINISH@FINISH"}));
}

// The singleton rule: the first manager stays the instance, and the second removes itself without
// taking the first one's registrations along.
TEST_F(GameManagerFixture, ASecondGameManagerDestroysItselfAndLeavesTheFirstUntouched) {
    int qualityChanges = 0;
    manager->Initialize();
    // The reference turns false once its object is destroyed, which lets the test see the end of
    // the second manager.
    const engine::Ref<GameManager> second = &CreateManager("Second");
    // One frame is enough for the second manager to be gone.
    RunFrames(1);
    EXPECT_EQ(GameManager::Self(), manager);
    EXPECT_FALSE(second);
    EXPECT_EQ(Module::UI::MenuSystem::Instance(), manager);
    // The live manager still hears the settings events.
    PlayerDB::OnQualityChanged.Add(&qualityChanges, [&] { ++qualityChanges; });
    // Two subscribers: the live manager and this test. A count of 1 would mean that the second
    // manager's end had unsubscribed the first.
    EXPECT_EQ(PlayerDB::OnQualityChanged.Count(), 2);
}

TEST_F(GameManagerFixture, TheMainMenuIsNotOpenedWhileALevelLoads) {
    for (const Phase phase : {Phase::LEVEL_LOADING, Phase::LEVEL_LOADED}) {
        // A request during loading is dropped, not postponed: no menu entry appears for either of
        // the two phases.
        Enter(phase);
        manager->OpenMainMenu();
    }
    EXPECT_TRUE(journal.entries.empty());
    Enter(Phase::FINISH);
    manager->OpenMainMenu();
    // The suffix shows that the menu opens while the phase is still FINISH.
    EXPECT_EQ(journal.entries, (Entries{"menu:main@FINISH"}));
}

// Chapters are compared by scene text but kept by address, so the manager goes on returning the
// pointer it was given first. A null chapter is ignored and does not clear the stored one.
TEST_F(GameManagerFixture, AChapterOfTheSameSceneKeepsTheStoredOne) {
    Module::Chapters::ChapterVariant first;
    first.scene = "OstenRing";
    Module::Chapters::ChapterVariant sameScene;
    sameScene.scene = "OstenRing";
    Module::Chapters::ChapterVariant other;
    other.scene = "TarnwickDocks";
    manager->SetCurrentChapter(&first);
    manager->SetCurrentChapter(&sameScene);
    EXPECT_EQ(manager->CurrentChapter(), &first);
    manager->SetCurrentChapter(nullptr);
    EXPECT_EQ(manager->CurrentChapter(), &first);
    manager->SetCurrentChapter(&other);
    EXPECT_EQ(manager->CurrentChapter(), &other);
}

// An online service whose bug-report menu fails to close; everything else behaves as in the
// recording one.
class ThrowingOnline : public RecordingOnline {
public:
    using RecordingOnline::RecordingOnline;
    void CloseBugReportsMenu() override { throw std::runtime_error("the bug-report menu is broken"); }
};

TEST_F(GameManagerFixture, InitializeClosesAnOpenDialogAndEntersTheFirstLaunchEvenWhenAMenuFailsToClose) {
    ThrowingOnline throwing{journal};
    // Takes the place of the fixture's online service until the test ends.
    testing_support::ScopedService<Module::Core::RaceOnlineServices> throwingSlot{throwing};
    Module::UI::NoActonDialog::Display("Dialog.Title.Info", "Dialog.Msg.Test");
    RunFrames(2);
    // Makes sure that a dialog is really open, as the check for null after Initialize would
    // otherwise prove nothing.
    ASSERT_NE(Module::UI::PopupMenu::Instance(), nullptr);
    // The exception from the menu must neither leave Initialize nor stop the steps that follow it:
    // closing the dialog and entering the first launch.
    manager->Initialize();
    RunFrames(2);
    EXPECT_EQ(Module::UI::PopupMenu::Instance(), nullptr);
    EXPECT_NE(std::find(journal.entries.begin(), journal.entries.end(), "event:FIRST_LAUNCH@FIRST_LAUNCH"),
              journal.entries.end());
}

} // namespace
} // namespace game_manager_test

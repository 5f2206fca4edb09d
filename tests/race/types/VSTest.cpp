/*
 * Drives one versus race type through its hooks and checks who wins, how the race ends and how the
 * next match is set up. A recording HUD and a recording reveal path take the place of the real
 * ones and keep what the type asks of them. StartRace brings the type to the racing phase, Finish
 * reports one racer's time, RunSeconds lets time pass, and GameModeFinish then plays the game
 * mode's part. Results such as score and raceResult are read after GameModeFinish, while the
 * winner and the phase are settled before it.
 */
#include "race/types/VS.h"
#include "RivalRaceFixture.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/VehicleData.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "foundation/events/Callbacks.h"
#include "race/flow/ChapterDB.h"
#include "race/services/RaceHudServices.h"
#include "race/types/IVSCarPath.h"
#include "support/LogCapture.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using Module::Core::Phase;
using Module::Core::Racer;
using Module::Core::RaceResult;
using Module::Core::RacerPlayer;
using Module::Core::VS;

namespace {

// The player's place is worked out once more than this has gathered.
constexpr float PlaceSeconds = 0.3f;

// The HUD as the versus race uses it: what was shown, and the counter's end to run.
class RecordingHud : public Module::Core::RaceHudServices {
public:
    // Keeps the callback instead of running it, so a test decides when the count ends. Until the
    // type has opened a counter, counted is empty and calling it would throw, which is why the
    // tutorial test first asserts on counterDelays.
    void OpenCounter(float delay, std::function<void()> onCounted) override {
        counterDelays.push_back(delay);
        counted = std::move(onCounted);
    }
    // An empty panels list means the finish panel has not been asked for yet; an entry of 0 means
    // it was asked to come without delay.
    void ShowFinishPanel(float closeDelay) override { panels.push_back(closeDelay); }
    Module::Core::TutorialRaceSettings TutorialSettings() override { return tutorial; }

    std::vector<float> counterDelays;
    std::function<void()> counted;
    std::vector<float> panels;
    Module::Core::TutorialRaceSettings tutorial;
};

// A reveal path that notes when the rival's car is asked for.
class RecordingPath : public Module::Core::IVSCarPath {
public:
    // Notes the game time of every request, so the first entry is the moment the rival is
    // revealed. A test that shows several matches has to clear the list between them.
    engine::Transform* PathTransform() override {
        revealedAt.push_back(engine::Time::GameTime());
        return &GetTransform();
    }
    // Drops both callbacks, so nothing that waits for the drive-in to end goes on in these tests.
    void Play(Module::Cars::CarController&, std::function<void()>, std::function<void()>) override { ++plays; }

    std::vector<double> revealedAt;
    int plays = 0;
};

// Owns the race type under test and registers it with the rival race fixture, three laps long.
// Reset runs before the base fixture is taken down, the reverse of the set-up order.
class VSTest : public race_test::RivalRaceFixture {
protected:
    void SetUp() override {
        RivalRaceFixture::SetUp();
        Race(type);
        type.OnCreated();
        type.SetTargetLaps(3);
    }
    void TearDown() override {
        type.Reset();
        RivalRaceFixture::TearDown();
    }

    // The player and the type's own rival on progress cars, lap listeners on, racing.
    void StartRace() {
        // The rival has to be set first, since the lines below dereference type.Rival. Each phase
        // is set before its hook is called, so the hook finds the manager already in that phase.
        type.SetRival("Orla");
        Drive(RacerPlayer::Current());
        Drive(*type.Rival);
        type.AddRacer(&RacerPlayer::Current());
        type.AddRacer(type.Rival);
        SetPhase(Phase::COUNT_DOWN);
        type.OnCountDown();
        SetPhase(Phase::START);
        type.OnStart();
    }

    // What the game mode does at the finish.
    void GameModeFinish() {
        type.OnFinish();
        type.ShowFinishUI();
    }

    // The order of these members matters. The service registration refers to hud and so comes
    // after it, and destruction runs backwards: the type goes first, while its HUD is still
    // registered.
    RecordingHud hud;
    testing_support::ScopedService<Module::Core::RaceHudServices> installedHud{hud};
    VS type;
};

// The rival's finish at 58 does not end the race but opens a three second wait. The player comes
// in after two of them, so the race ends by the finish line and autoLose stays false. The score is
// the player's place, here 2.
TEST_F(VSTest, ThePlayerFinishingAfterTheRivalWithinThreeSecondsLosesWithASlowMotionEnding) {
    StartRace();
    Finish(*type.Rival, 58.0f);
    RunSeconds(2.0f);
    EXPECT_EQ(manager->phase, Phase::START);
    Finish(RacerPlayer::Current(), 60.0f);
    EXPECT_EQ(manager->phase, Phase::FINISH);
    EXPECT_EQ(type.winner, type.Rival);
    GameModeFinish();
    EXPECT_FALSE(type.autoLose);
    EXPECT_EQ(type.score, 2);
    EXPECT_EQ(type.raceResult, RaceResult::Lost);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
    EXPECT_TRUE(hud.panels.empty());
    // Together with the two seconds above this makes four since the rival finished, past the limit
    // of three. A timer still running would have entered FINISH a second time.
    RunSeconds(2.0f);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), Phase::FINISH), 1) << "the timer was killed";
}

// The two runs lie on either side of the limit: 2.9 seconds still race, 3.1 seconds have lost.
// This ending skips the slow motion, so the time scale stays 1 and the panel is asked for with no
// delay.
TEST_F(VSTest, ThePlayerMissingTheThreeSecondsLosesAtOnceWithThePanelAtOnce) {
    StartRace();
    Finish(*type.Rival, 58.0f);
    RunSeconds(2.9f);
    EXPECT_EQ(manager->phase, Phase::START);
    RunSeconds(0.2f);
    EXPECT_EQ(manager->phase, Phase::FINISH);
    EXPECT_TRUE(type.autoLose);
    GameModeFinish();
    EXPECT_EQ(type.score, 2);
    EXPECT_EQ(type.raceResult, RaceResult::Lost);
    EXPECT_EQ(hud.panels, std::vector<float>{0.0f});
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

// The player's finish ends the race at once, without waiting for the rival. The rival's later time
// must neither start the game over delay nor replace the winner.
TEST_F(VSTest, ThePlayerFinishingFirstWinsAndTheRivalsLaterFinishChangesNothing) {
    StartRace();
    Finish(RacerPlayer::Current(), 60.0f);
    EXPECT_EQ(manager->phase, Phase::FINISH);
    EXPECT_EQ(type.winner, &RacerPlayer::Current());
    EXPECT_EQ(RacerPlayer::Current().rank, 1);
    EXPECT_EQ(type.Rival->rank, 2);
    Finish(*type.Rival, 61.0f);
    EXPECT_FALSE(type.delayedGameOver);
    GameModeFinish();
    EXPECT_EQ(type.score, 1);
    EXPECT_EQ(type.raceResult, RaceResult::Win);
    EXPECT_EQ(type.winner, &RacerPlayer::Current());
}

// The checks at 0.7, 1.25 and 1.85 seconds fall in the hold, the ramp and after it. Half way up
// from 0.1 to 1 is 0.1 + 0.45 = 0.55. The fixed step shrinks with the scale, 0.02 * 0.1 = 0.002,
// and the panel comes only once full speed is back.
TEST_F(VSTest, TheSlowMotionEndingHoldsATenthThenRampsToFullSpeedOverASecond) {
    StartRace();
    Finish(RacerPlayer::Current(), 60.0f);
    GameModeFinish();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.002f);
    RunSeconds(0.7f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
    RunSeconds(0.55f);
    // Half way up the linear ramp, a frame either side.
    EXPECT_NEAR(engine::Time::TimeScale(), 0.55f, 0.03f);
    EXPECT_NEAR(engine::Time::FixedDeltaTime(), engine::Time::TimeScale() * 0.02f, 1e-6f);
    EXPECT_TRUE(hud.panels.empty());
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(hud.panels, std::vector<float>{0.0f});
}

TEST_F(VSTest, TheTutorialRaceNeverLosesByTheTimerAndItsCounterStartsTheRace) {
    // Set before StartRace, because the counter is expected to be open as soon as that returns.
    type.isTutorialGame = true;
    StartRace();
    ASSERT_EQ(hud.counterDelays, std::vector<float>{0.0f});
    // StartRace has already moved on to START, so the phase is put back to show that the counter's
    // callback is what starts the race.
    SetPhase(Phase::COUNT_DOWN);
    hud.counted();
    EXPECT_EQ(manager->phase, Phase::START);
    Finish(*type.Rival, 58.0f);
    EXPECT_FALSE(type.delayedGameOver);
    // Five seconds is well past the three that would lose an ordinary versus race. The tutorial
    // still counts as lost in the end, because the rival finished first.
    RunSeconds(5.0f);
    EXPECT_EQ(manager->phase, Phase::START);
    Finish(RacerPlayer::Current(), 70.0f);
    EXPECT_EQ(manager->phase, Phase::FINISH);
    GameModeFinish();
    EXPECT_EQ(type.raceResult, RaceResult::Lost);
}

// The rows build on each other, so their order matters. 100 against 200 makes the player second
// and the tie at 300 keeps that; 400 against 300 makes the player first and the tie at 500 keeps
// that.
TEST_F(VSTest, EqualProgressKeepsThePlayersRank) {
    StartRace();
    struct Case {
        float player;
        float rival;
        int rank;
    };
    RacerPlayer::Current().rank = 1;
    for (const Case& c :
         {Case{100.0f, 200.0f, 2}, Case{300.0f, 300.0f, 2}, Case{400.0f, 300.0f, 1}, Case{500.0f, 500.0f, 1}}) {
        CarOf(RacerPlayer::Current()).progress = c.player;
        CarOf(*type.Rival).progress = c.rival;
        // Exactly 0.3 seconds is not yet more than the limit, so one more frame is added to push
        // the gathered time over it.
        type.OnUpdate(PlaceSeconds);
        type.OnUpdate(engine::GameFrame::Seconds());
        EXPECT_EQ(RacerPlayer::Current().rank, c.rank) << c.player << " against " << c.rival;
    }
}

// In events a result against the streak only clears it, 2 to 0 on a loss, and a result along it
// adds one, -1 to -2. In versus the number of races played counts too: a loss at 2 gives 0 after
// 30 races but -1 after 8. A draw clears a losing streak.
TEST_F(VSTest, TheStreakOfEachModeFollowsItsOwnRule) {
    struct Case {
        bool events;
        std::int16_t streak;
        RaceResult result;
        int played;
        std::int16_t next;
    };
    // The streaks are kept in the data of the player's car, so the player needs an owned car, and
    // record must refer to that same data to see what SetWinData writes.
    RacerPlayer::Current().car = &OwnedCar(ClassicCarId, 100);
    VehicleData& record = RacerPlayer::Current().car->Data();
    for (const Case& c : {Case{true, 2, RaceResult::Lost, 8, 0}, Case{true, -1, RaceResult::Lost, 8, -2},
                          Case{true, -2, RaceResult::Win, 30, 0}, Case{true, 0, RaceResult::Win, 30, 1},
                          Case{false, 2, RaceResult::Lost, 30, 0}, Case{false, 2, RaceResult::Lost, 8, -1},
                          Case{false, -2, RaceResult::Draw, 8, 0}, Case{false, 0, RaceResult::Lost, 30, -1}}) {
        PlayerDB::Metric().totalPlayedNum = c.played;
        // One mode is on in each row. Both counters start from the same streak, so the row holds
        // whichever of them the mode uses.
        rivalMode.events = c.events;
        rivalMode.versus = !c.events;
        record.vsEventsWins = c.streak;
        record.vsModeWins = c.streak;
        type.SetWinData(c.result, Module::Core::Difficulty::Hard);
        EXPECT_EQ(type.GetWinData(), c.next) << (c.events ? "events " : "versus ") << c.streak << " " << c.played;
        EXPECT_EQ(type.GetDifficultyData(), 2);
    }
    // The career has a counter of its own, and after 8 races it follows the versus rule: a loss at
    // 2 goes straight to -1.
    rivalMode.events = false;
    rivalMode.versus = false;
    rivalMode.career = true;
    record.vsCareerWins = 2;
    PlayerDB::Metric().totalPlayedNum = 8;
    type.SetWinData(RaceResult::Lost, Module::Core::Difficulty::Easy);
    EXPECT_EQ(record.vsCareerWins, -1);
}

// Pointers are compared, not just names, so a new rival with the same name would fail too. The
// second ShowMatch must find the racers already listed and leave two, not four.
TEST_F(VSTest, ARivalFromANotificationIsKeptAndASecondShowMatchAddsNothing) {
    engine::SceneObject& pathObject = engine::SceneObject::Create("VSCarPath");
    RecordingPath& path = pathObject.AddComponent<RecordingPath>();
    type.vsCarPathInstance = &path;
    type.SetRival("Notified");
    Module::Core::RacerRival* notified = type.Rival;
    type.ShowMatch();
    type.ShowMatch();
    EXPECT_EQ(type.Rival, notified);
    EXPECT_EQ(type.Rival->username, "Notified");
    EXPECT_EQ(type.GetRacers(), (std::vector<Racer*>{&RacerPlayer::Current(), notified}));
    EXPECT_EQ(type.vsCarPathInstance.Get(), &path);
}

// An index of -1 means no track was taken yet, so the next is 0, the front of the list. The
// chapter is cleared before each ShowMatch so that a leftover cannot pass for a fresh choice.
TEST_F(VSTest, TheMatchTakesTheNextTrackOfTheRotationAndNoneFromAnEmptyOne) {
    PlayerDB::Games().lastVsChapterIndex = -1;
    type.chapter = nullptr;
    type.ShowMatch();
    ASSERT_NE(type.chapter, nullptr);
    EXPECT_EQ(type.chapter, Module::Chapters::ChapterDB::Instance().vsChapters.front());
    EXPECT_EQ(PlayerDB::Games().lastVsChapterIndex, 0);

    engine::Resources::Adopt<Module::Chapters::ChapterDB>(Module::Chapters::ChapterDB::AssetName(),
                                                          std::make_unique<Module::Chapters::ChapterDB>());
    type.chapter = nullptr;
    testing_support::LogCapture log;
    type.ShowMatch();
    EXPECT_EQ(type.chapter, nullptr) << "the level load then fails and the game goes back to the menus";
    EXPECT_TRUE(log.Contains("versus rotation is empty"));
}

TEST_F(VSTest, TheRivalDrivesInTwoSecondsAfterTheMatchScreenInTheCareerAndFourToSevenSecondsElsewhere) {
    engine::SceneObject& pathObject = engine::SceneObject::Create("VSCarPath");
    RecordingPath& path = pathObject.AddComponent<RecordingPath>();
    type.vsCarPathInstance = &path;
    // Returns the seconds from ShowMatch to the first reveal, or -1 if there was none, which fails
    // every range below. The run of 7.5 seconds outlasts the longest wait of 7, and seeding right
    // before ShowMatch makes the draw repeatable.
    const auto waitFor = [&](bool career, std::uint32_t seed) {
        rivalMode.career = career;
        engine::Random::SeedSimulation(seed);
        path.revealedAt.clear();
        const double start = engine::Time::GameTime();
        type.ShowMatch();
        RunSeconds(7.5f);
        return path.revealedAt.empty() ? -1.0 : path.revealedAt.front() - start;
    };
    const double frame = engine::GameFrame::Seconds();
    EXPECT_NEAR(waitFor(true, 1), 2.0, frame * 1.5);
    std::vector<double> waits;
    // The last seed repeats the first, so waits[3] must equal waits[0]. Of the three different
    // seeds only one neighbouring pair has to differ, which is enough to show that the wait is
    // drawn and not fixed.
    for (std::uint32_t seed : {1u, 2u, 3u, 1u}) {
        waits.push_back(waitFor(false, seed));
        EXPECT_GE(waits.back(), 4.0 - frame * 1.5) << seed;
        EXPECT_LE(waits.back(), 7.0 + frame * 1.5) << seed;
    }
    EXPECT_DOUBLE_EQ(waits[3], waits[0]) << "the same seed draws the same wait";
    EXPECT_TRUE(waits[0] != waits[1] || waits[1] != waits[2]);
}

// The settings are filled in before PrepareTutorial, which takes the chapter and both cars from
// them and lists the two racers itself.
TEST_F(VSTest, TheTutorialRaceIsSetUpFromTheTutorialSettings) {
    hud.tutorial.chapter = &variant;
    hud.tutorial.playerCar = ClassicCarId;
    hud.tutorial.rivalCar = ClassicCarId;
    type.chapter = nullptr;
    type.PrepareTutorial();
    EXPECT_TRUE(type.isTutorialGame);
    EXPECT_EQ(type.chapter, &variant);
    ASSERT_NE(type.Rival, nullptr);
    EXPECT_EQ(type.GetRacers(), (std::vector<Racer*>{&RacerPlayer::Current(), type.Rival}));
    EXPECT_EQ(RacerPlayer::Current().car->id, ClassicCarId);
    EXPECT_EQ(type.Rival->car->id, ClassicCarId);

    // Starting the lesson listens for turbo changes. Turbo going on and off again completes it,
    // and the listener must be gone by then so that it does not outlive the lesson.
    type.TutorialStart();
    Module::Core::Callbacks::OnTurboTutorialStateChanged(true);
    Module::Core::Callbacks::OnTurboTutorialStateChanged(false);
    EXPECT_TRUE(Module::Core::Callbacks::onTurboTutorialStateChanged.IsEmpty()) << "the listener goes with the lesson";

    SetPhase(Phase::CONTROLS_TUTORIAL_START);
    type.ControlsTutorialComplete();
    EXPECT_EQ(manager->phase, Phase::COUNT_DOWN);
}

// No rival is set and no racer added here, so the step has to return without creating its scene
// objects.
TEST_F(VSTest, TheCinematicStepNeedsBothRacers) {
    type.TutorialCinematicStarted();
    EXPECT_FALSE(type.sceneObjects);
}

} // namespace

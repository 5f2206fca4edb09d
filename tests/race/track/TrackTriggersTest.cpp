/*
 * Pushes colliders into the track's trigger components by calling OnTriggerEnter by hand, then
 * checks what reached the racer, the shared callbacks or the phase recorder. The fixture prepares
 * a player and a rival with the same car, both in the Started state, plus two bare box colliders,
 * one of them on the ghost layer. Triggers are built on scene objects of their own, and a helper
 * runs one frame to learn whether a pass destroyed that object. Because that helper advances the
 * game, it has to be called after the pass it is meant to judge.
 */
#include "cars/controller/CarController.h"
#include "cars/controller/CarControllerProbe.h"
#include "cars/race/SpawnPlace.h"
#include "cars/services/GameManagerServices.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/constants/Layers.h"
#include "foundation/events/Callbacks.h"
#include "race/RaceComponents.h"
#include "race/racers/RaceFixture.h"
#include "race/racers/RacerPlayer.h"
#include "race/racers/RacerRival.h"
#include "race/track/CheckpointTrigger.h"
#include "race/track/JokerFlashTrigger.h"
#include "race/track/JokerTrigger.h"
#include "race/track/LapTrigger.h"
#include "race/track/SignTrigger.h"
#include "race/track/TunnelTrigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using Module::Cars::RaceState;
using Module::Core::JokerTrigger;
using Module::Core::Phase;
using Module::Core::Racer;
using Module::Core::RacerPlayer;
using Module::Core::RacerRival;
using JokerState = Racer::JokerState;

namespace {

class FakeGameManager : public Module::Core::GameManagerServices {
public:
    // Records the request and changes nothing, so a test can count how often a trigger asked for a
    // new phase.
    void ChangeGamePhase(Phase phase) override { phases.push_back(phase); }
    std::vector<Phase> phases;
};

// Player and Rival stand for the car colliders of real racers; Ghost and Other are bare boxes with
// no racer behind them.
enum class Kind { Player, Rival, Ghost, Other };

class TrackTriggersTest : public race_test::RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        Module::Core::RegisterRaceComponents();
        RacerPlayer& player = RacerPlayer::Current();
        // The rival later takes this same car pointer, so the two racers differ in type and not in
        // vehicle.
        player.car = Module::Cars::CarDB::GetCar(ClassicCarId);
        player.SetRacerData();
        player.PrepareForGame(Module::Core::SpawnPlace{});
        rival = std::make_unique<RacerRival>();
        rival->car = player.car;
        rival->PrepareForGame(Module::Core::SpawnPlace{});
        // The lap line ignores a car in a state such as Finished or Tutorial, so both racers start
        // out as Started. The casts give the braced list one element type, without which the loop
        // would not compile.
        for (Racer* racer : {static_cast<Racer*>(&player), static_cast<Racer*>(rival.get())}) {
            racer->SetRaceState(RaceState::Started);
        }
        engine::SceneObject& ghostObject = engine::SceneObject::Create("ghost");
        // Apart from its name, the layer is all that tells this box from the prop created below.
        ghostObject.SetLayer(Module::Core::Layers::ghost());
        ghost = &ghostObject.AddComponent<engine::BoxCollider>();
        engine::SceneObject& prop = engine::SceneObject::Create("prop");
        other = &prop.AddComponent<engine::BoxCollider>();
    }
    void TearDown() override {
        // Destroyed while the base fixture is still set up; left to the member destructors, the
        // rival would go only after the base TearDown.
        rival.reset();
        RaceFixture::TearDown();
    }

    // The racers' colliders are looked up through their controllers on each call, so the
    // controllers must exist by then. Other breaks out of the switch to the return at the end.
    engine::Collider& Collider(Kind kind) {
        switch (kind) {
        case Kind::Player:
            return *Module::Cars::Probe(*RacerPlayer::Current().controller).carCollider();
        case Kind::Rival:
            return *Module::Cars::Probe(*rival->controller).carCollider();
        case Kind::Ghost:
            return *ghost;
        case Kind::Other:
            break;
        }
        return *other;
    }

    // Builds the object in a fixed order: position, tag and trigger box first, T last, so a T that
    // looks at its object while being added finds them in place. The counter puts the first
    // trigger at height 500, the second at 520, and so on.
    template <typename T> T& Trigger(const char* tag = "Untagged") {
        engine::SceneObject& object = engine::SceneObject::Create("trigger");
        // Far from the cars and from each other, so only the passes the test makes reach it.
        object.GetTransform().SetPosition({0.0f, 500.0f + 20.0f * static_cast<float>(triggers++), 0.0f});
        object.SetTag(tag);
        object.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        return object.AddComponent<T>();
    }

    // Whether the trigger's object outlives the end of the frame, where destruction happens.
    static bool Alive(const engine::Component& component) {
        // The handle is taken before the frame runs, because the component reference dangles once
        // its object is destroyed. After a false result the caller must not touch the component
        // again.
        const engine::Ref<engine::SceneObject> object(&component.GetSceneObject());
        RunFrames(1);
        return static_cast<bool>(object);
    }

    std::unique_ptr<RacerRival> rival;
    int triggers = 0;
    // Neither box is owned here; both belong to the scene objects created in SetUp.
    engine::Collider* ghost = nullptr;
    engine::Collider* other = nullptr;
    FakeGameManager manager;
    // Declared after manager because it is built from it. Members are destroyed in reverse order,
    // so the service slot is given up before the fake goes away.
    testing_support::ScopedService<Module::Core::GameManagerServices> installedManager{manager};
};

struct CheckpointCase {
    Kind kind;
    bool finish;
    int events;
    // Whether one pass should leave the checkpoint's object destroyed by the end of the frame.
    bool usedUp;
    int finishPhases;
};

class CheckpointTest : public TrackTriggersTest, public ::testing::WithParamInterface<CheckpointCase> {};

TEST_P(CheckpointTest, OnlyThePlayersCarUsesACheckpointUp) {
    const CheckpointCase& row = GetParam();
    int events = 0;
    RacerPlayer::Current().CheckpointTriggerEvent.Add(this, [&events](Module::Core::CheckpointTrigger*) { ++events; });
    // The tag is the one difference between a finish checkpoint and an ordinary one in these
    // cases.
    auto& checkpoint = Trigger<Module::Core::CheckpointTrigger>(row.finish ? "Finish" : "Untagged");
    checkpoint.OnTriggerEnter(Collider(row.kind));
    EXPECT_EQ(events, row.events);
    EXPECT_EQ(static_cast<int>(manager.phases.size()), row.finishPhases);
    // Asked last, since it runs a frame and a used-up checkpoint no longer exists afterwards.
    EXPECT_EQ(!Alive(checkpoint), row.usedUp);
}

// The player's pass raises one event and uses the checkpoint up with either tag, and the Finish
// tag adds one phase change. The rival's row carries the Finish tag too, which shows that the tag
// alone brings about nothing.
INSTANTIATE_TEST_SUITE_P(Colliders, CheckpointTest,
                         ::testing::Values(CheckpointCase{Kind::Player, false, 1, true, 0},
                                           CheckpointCase{Kind::Player, true, 1, true, 1},
                                           CheckpointCase{Kind::Rival, true, 0, false, 0},
                                           CheckpointCase{Kind::Ghost, false, 0, false, 0},
                                           CheckpointCase{Kind::Other, false, 0, false, 0}));

struct LapCase {
    Kind kind;
    bool reachesRacer;
};

class LapLineTest : public TrackTriggersTest, public ::testing::WithParamInterface<LapCase> {};

// A pass that reaches the racer takes the lap timer as the lap's time.
TEST_P(LapLineTest, TheLapLineTakesRacingCarsOfEveryKind) {
    // For Kind::Other the player is the racer examined, so its lap time staying at 0 shows that
    // the prop's pass was not credited to it.
    Racer& racer = GetParam().kind == Kind::Rival ? static_cast<Racer&>(*rival) : RacerPlayer::Current();
    racer.lapTimer = 12.0f;
    Trigger<Module::Core::LapTrigger>().OnTriggerEnter(Collider(GetParam().kind));
    EXPECT_FLOAT_EQ(racer.currentLapTime, GetParam().reachesRacer ? 12.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Colliders, LapLineTest,
                         ::testing::Values(LapCase{Kind::Player, true}, LapCase{Kind::Rival, true},
                                           LapCase{Kind::Other, false}));

TEST_F(TrackTriggersTest, TheLapLineIgnoresCarsThatAreNotRacing) {
    // The same player goes through all three states with a new trigger each time, so a lap time
    // wrongly taken in one round would also show in the rounds after it.
    for (const RaceState state : {RaceState::Finished, RaceState::Tutorial, RaceState::OutOfDriftZone}) {
        RacerPlayer& racer = RacerPlayer::Current();
        racer.SetRaceState(state);
        racer.lapTimer = 12.0f;
        Trigger<Module::Core::LapTrigger>().OnTriggerEnter(Collider(Kind::Player));
        EXPECT_FLOAT_EQ(racer.currentLapTime, 0.0f) << static_cast<int>(state);
    }
}

TEST_F(TrackTriggersTest, ASignIsAnnouncedOnceForThePlayerOnly) {
    std::vector<Module::Core::Sign> heard;
    Module::Core::Callbacks::onSignTrigger.Add(this, [&heard](Module::Core::Sign sign) { heard.push_back(sign); });
    auto& sign = Trigger<Module::Core::SignTrigger>();
    sign.sign = Module::Core::Sign::HardLeft;
    sign.OnTriggerEnter(Collider(Kind::Rival));
    // Running a frame here gives the rival's pass its chance to destroy the sign before the player
    // arrives.
    EXPECT_TRUE(Alive(sign));
    sign.OnTriggerEnter(Collider(Kind::Player));
    EXPECT_EQ(heard, std::vector<Module::Core::Sign>{Module::Core::Sign::HardLeft});
    EXPECT_FALSE(Alive(sign));
    // The callback outlives the test while its handler refers to a local vector, so it has to be
    // removed before the body ends.
    Module::Core::Callbacks::onSignTrigger.Remove(this);
}

TEST_F(TrackTriggersTest, ATunnelTellsEveryPassOfThePlayer) {
    std::vector<bool> heard;
    Module::Core::Callbacks::onTunnelTrigger.Add(this, [&heard](bool enter) { heard.push_back(enter); });
    auto& entrance = Trigger<Module::Core::TunnelTrigger>();
    // This value is expected to arrive as the callback's argument: two player passes give {true,
    // true}, and the rival's pass between them adds nothing.
    entrance.particleState = true;
    entrance.OnTriggerEnter(Collider(Kind::Player));
    entrance.OnTriggerEnter(Collider(Kind::Rival));
    entrance.OnTriggerEnter(Collider(Kind::Player));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    // Unlike a sign, a tunnel trigger stays in place after the player's pass.
    EXPECT_TRUE(Alive(entrance));
    Module::Core::Callbacks::onTunnelTrigger.Remove(this);
}

TEST_F(TrackTriggersTest, WithoutAScreenTransitionTheJokerFlashStaysArmed) {
    auto& flash = Trigger<Module::Core::JokerFlashTrigger>();
    flash.OnTriggerEnter(Collider(Kind::Other));
    EXPECT_TRUE(Alive(flash));
    // An object can live on after losing its collider, so the box is checked separately from the
    // object.
    EXPECT_NE(flash.GetSceneObject().GetComponent<engine::BoxCollider>(), nullptr);
}

TEST_F(TrackTriggersTest, ThePlayerPassingTheDecisionTwiceTakesItBack) {
    auto& decide = Trigger<JokerTrigger>();
    decide.action = JokerTrigger::JokerAction::DetermineIn;
    RacerPlayer& racer = RacerPlayer::Current();
    decide.OnTriggerEnter(Collider(Kind::Player));
    EXPECT_EQ(racer.jokerState, JokerState::Determine);
    // The same trigger works as a toggle: None becomes Determine on the first pass and None again
    // on the second.
    decide.OnTriggerEnter(Collider(Kind::Player));
    EXPECT_EQ(racer.jokerState, JokerState::None);
}

struct PenaltyCase {
    int laps;
    JokerState joker;
    int penalties;
};

class JokerPenaltyTest : public TrackTriggersTest, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(JokerPenaltyTest, LeavingTheDecisionOnTheLastLapWithoutTheJokerLapWarnsThePlayer) {
    int penalties = 0;
    JokerTrigger::OnPenalty.Add(this, [&penalties] { ++penalties; });
    auto& out = Trigger<JokerTrigger>();
    out.action = JokerTrigger::JokerAction::DetermineOut;
    RacerPlayer& racer = RacerPlayer::Current();
    // With a target of 3, a laps value of 2 is the last lap and 1 is not.
    racer.targetLaps = 3;
    racer.laps = GetParam().laps;
    racer.jokerState = GetParam().joker;
    out.OnTriggerEnter(Collider(Kind::Player));
    // The rival is put on its last lap as well, so a warning raised for it would push the count
    // one too high.
    rival->laps = 2;
    rival->targetLaps = 3;
    out.OnTriggerEnter(Collider(Kind::Rival));
    EXPECT_EQ(penalties, GetParam().penalties);
    JokerTrigger::OnPenalty.Remove(this);
}

// On the last lap a mere decision, Determine, is warned about just like None; Complete is what
// prevents the warning. With laps at 1 there is still a lap left, so None goes unpunished.
INSTANTIATE_TEST_SUITE_P(Laps, JokerPenaltyTest,
                         ::testing::Values(PenaltyCase{2, JokerState::None, 1},
                                           PenaltyCase{2, JokerState::Determine, 1},
                                           PenaltyCase{1, JokerState::None, 0},
                                           PenaltyCase{2, JokerState::Complete, 0}));

TEST_F(TrackTriggersTest, ACompletedJokerLapPassesEveryJokerTriggerUnchanged) {
    RacerPlayer& racer = RacerPlayer::Current();
    racer.jokerState = JokerState::Complete;
    int events = 0;
    racer.JokerTriggerEvent.Add(this, [&events](JokerState, Racer*) { ++events; });
    // State and counter are set once before the loop, so the checks after it cover all four
    // actions together.
    for (const auto action : {JokerTrigger::JokerAction::Enter, JokerTrigger::JokerAction::Exit,
                              JokerTrigger::JokerAction::DetermineIn, JokerTrigger::JokerAction::DetermineOut}) {
        auto& joker = Trigger<JokerTrigger>();
        joker.action = action;
        joker.OnTriggerEnter(Collider(Kind::Player));
    }
    EXPECT_EQ(racer.jokerState, JokerState::Complete);
    EXPECT_EQ(events, 0);
}

TEST_F(TrackTriggersTest, ARivalIsSentOntoTheJokerPathOnlyInItsForcedLap) {
    auto& decide = Trigger<JokerTrigger>();
    decide.action = JokerTrigger::JokerAction::DetermineIn;
    auto& enter = Trigger<JokerTrigger>();
    enter.action = JokerTrigger::JokerAction::Enter;
    // No lap is forced by -1: the rival still notes the decision as Determine but is not told to
    // take the path. With 0 the forced lap is the one it is driving.
    rival->forceUseJokerPathInLap = -1;
    decide.OnTriggerEnter(Collider(Kind::Rival));
    EXPECT_EQ(rival->jokerState, JokerState::Determine);
    EXPECT_FALSE(rival->DetermineForceUseJokerPath());
    // Put back by hand so that the second half starts from an undecided rival, as the first did.
    rival->jokerState = JokerState::None;
    rival->forceUseJokerPathInLap = 0;
    EXPECT_TRUE(rival->DetermineForceUseJokerPath());
    decide.OnTriggerEnter(Collider(Kind::Rival));
    enter.OnTriggerEnter(Collider(Kind::Rival));
    EXPECT_EQ(rival->jokerState, JokerState::Enter);
}

} // namespace

/*
 * Plays prepared recordings on a car and checks which one is chosen, where the car ends up and
 * when the Replayer removes itself. SetUp puts two recordings into the shared Settings; Replay
 * then marks the car as the player's or the rival's before adding the component, because playback
 * takes hold of the car as soon as it is added. A skip of the film jumps to the last snapshot,
 * whereas the controls lesson only leads to the removal.
 */
#include "hud/tutorial/Replayer.h"

#include "cars/controller/CarTest.h"
#include "engine/physics/RigidBody.h"
#include "engine/resources/Resources.h"
#include "hud/tutorial/Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace hud_test {
namespace {

using Module::Cars::Snapshot;
using Module::Core::Phase;
using Module::Replay::SnapshotSequence;
using Module::Tutorial::Replayer;
using Module::Tutorial::Settings;

Snapshot At(float x) {
    Snapshot snapshot;
    snapshot.position = {x, 0.5f, 3.0f};
    return snapshot;
}

// A recording of the car along x, one snapshot every 0.08 s from 0.1 s.
SnapshotSequence* Recording(const char* name, float from) {
    auto sequence = std::make_unique<SnapshotSequence>();
    for (int i = 0; i < 20; ++i) {
        // Twenty snapshots run from x = from to from + 19, and their times from 0.1 to 1.62 s.
        sequence->snapshots.push_back(At(from + i));
        sequence->times.push_back(0.1f + 0.08f * i);
    }
    // Ownership passes to Resources; the returned pointer only refers to the sequence.
    return engine::Resources::Adopt(name, std::move(sequence));
}

class ReplayerTest : public cars_test::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        car = &SpawnCar();
        Settings& settings = Settings::Instance();
        // The starting points 100 and 200 keep the two recordings apart, so the car's position
        // shows which one is playing.
        settings.playerSnaphots = Recording("PlayerTest", 100.0f);
        settings.rivalSnapshots = Recording("RivalTest", 200.0f);
    }
    Replayer& Replay(bool player) {
        car->SetIsPlayer(player);
        replayer = &car->GetSceneObject().AddComponent<Replayer>();
        return *replayer;
    }
    // Asks the scene object itself, so the answer does not depend on the stored reference.
    bool ReplayerGone() const { return car->GetSceneObject().GetComponent<Replayer>() == nullptr; }

    Module::Cars::CarController* car = nullptr;
    engine::Ref<Replayer> replayer;
};

TEST_F(ReplayerTest, EachCarPlaysItsOwnRecordingInPlaceOnAKinematicBody) {
    for (const bool player : {true, false}) {
        Replayer& played = Replay(player);
        EXPECT_FALSE(car->IsEnabled());
        EXPECT_TRUE(car->Rigid->IsKinematic());
        const SnapshotSequence* expected =
            player ? Settings::Instance().playerSnaphots.Get() : Settings::Instance().rivalSnapshots.Get();
        EXPECT_EQ(played.sequence.Get(), expected);
        EXPECT_EQ(played.snapshots.data(), expected->snapshots.data()) << "the lists are shared, not copied";
        // Nine steps make 0.18 s, the time of the second snapshot. One step covers 0.02 / 0.08 =
        // 0.25 m, hence the tolerance of 0.26.
        RunSteps(9);
        // One snapshot a metre on every 0.08 s: within a step of the second one.
        EXPECT_NEAR(car->GetTransform().Position().x, expected->snapshots[1].position.x, 0.26f);
        // The first replayer has to be gone before the next pass adds another to the same car.
        engine::Destroy(&played);
        RunFrames(1);
    }
}

TEST_F(ReplayerTest, TheFilmsSkipPutsTheCarAtTheEndStillAndTheReplayerGoesAFewTenthsLater) {
    Replayer& played = Replay(true);
    // About 0.2 s of the 1.62 s has played, so the position at the end can only come from the
    // skip.
    RunSteps(10);
    gameManager.SetPhase(Phase::TUTORIAL_CINEMATIC_SKIP);
    EXPECT_TRUE(played.complete);
    EXPECT_FALSE(played.IsFixedUpdateRunning());
    // The last snapshot lies at 100 + 19 = 119.
    EXPECT_EQ(played.lastSnapshot, At(119.0f));
    EXPECT_EQ(car->GetTransform().Position(), At(119.0f).position);
    RunSeconds(0.25f);
    EXPECT_NEAR((car->GetTransform().Position() - At(119.0f).position).Magnitude(), 0.0f, 1e-4f) << "it stays";
    EXPECT_FALSE(ReplayerGone());
    RunSeconds(0.1f);
    EXPECT_TRUE(ReplayerGone());
}

TEST_F(ReplayerTest, TheControlsLessonEndsTheReplayAFewTenthsAfterItsStart) {
    Replayer& played = Replay(false);
    gameManager.SetPhase(Phase::CONTROLS_TUTORIAL_START);
    RunSeconds(0.25f);
    // The lesson does not mark the replay complete, unlike the skip.
    EXPECT_FALSE(played.complete);
    EXPECT_FALSE(ReplayerGone());
    RunSeconds(0.1f);
    EXPECT_TRUE(ReplayerGone());
}

TEST_F(ReplayerTest, WithoutARecordingTheCarStaysPut) {
    // Cleared before the component is added, so the replayer never has a recording.
    Settings::Instance().playerSnaphots = nullptr;
    const engine::Vector3 start = car->GetTransform().Position();
    Replay(true);
    RunSteps(20);
    EXPECT_EQ(car->GetTransform().Position(), start);
    gameManager.SetPhase(Phase::TUTORIAL_CINEMATIC_SKIP);
    // There is no last snapshot to jump to, so even the skip leaves the car where it was, and the
    // removal still follows.
    EXPECT_EQ(car->GetTransform().Position(), start);
    RunSeconds(0.35f);
    EXPECT_TRUE(ReplayerGone());
}

} // namespace
} // namespace hud_test

/*
 * Records a driven car for six seconds, replays the recording on the same car and checks that each
 * stored time comes up exactly and shows its snapshot. Sampling is switched off before the
 * replayer is added, because the recorder stays on the car and its lists are the reference for the
 * checks.
 */
#include "cars/controller/CarController.h"
#include "hud/replay/RaceRecorder.h"
#include "hud/replay/RaceReplayer.h"
#include "tools/drive/TestRoadTest.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace hud_test {
namespace {

using Module::Replay::RaceRecorder;
using Module::Replay::RaceReplayer;

class RecordAndReplayTest : public cars_test::TestRoadTest {};

// What the car shows at a recorded time: that snapshot, with the flags and the slide of the next, which are never
// interpolated.
Module::Cars::Snapshot Expected(const RaceRecorder& recorder, std::size_t index) {
    Module::Cars::Snapshot expected = recorder.snapshots[index];
    // The last snapshot has no successor and is returned as it was recorded.
    if (index + 1 < recorder.snapshots.size()) {
        const Module::Cars::Snapshot& next = recorder.snapshots[index + 1];
        expected.shifting = next.shifting;
        expected.stopLightsOn = next.stopLightsOn;
        expected.slideAmount = next.slideAmount;
    }
    return expected;
}

TEST_F(RecordAndReplayTest, AReplayPutsTheCarAtEachRecordedSnapshotAtItsTime) {
    Module::Cars::CarController& car = Drive("0 1 0 0\n2 1 0 0.5\n4 0.6 0.4 -0.5\n", "Spawn", ClassicCar, 0);
    RaceRecorder& recorder = car.GetSceneObject().AddComponent<RaceRecorder>();
    Run(6.0f);
    recorder.canRecord = false;
    ASSERT_TRUE(recorder.IsValid());
    // One sample every 0.08 s gives about 74 in six seconds, so 60 leaves some room.
    ASSERT_GT(recorder.snapshots.size(), 60u);
    EXPECT_GT((recorder.snapshots.back().position - recorder.snapshots.front().position).Magnitude(), 20.0f)
        << "the car drove";

    RaceReplayer& replayer = car.GetSceneObject().AddComponent<RaceReplayer>();
    replayer.Play();
    std::size_t checked = 0;
    // The second condition keeps times[checked] within the list once the last time has been
    // matched.
    while (!replayer.complete && checked < recorder.times.size()) {
        RunSteps(1);
        // Exact equality works only while both clocks add up the same steps in the same way. A
        // time that is missed leaves checked where it is, and the count after the loop then fails.
        if (replayer.myTime == recorder.times[checked]) {
            EXPECT_EQ(replayer.lastSnapshot, Expected(recorder, checked)) << "snapshot " << checked;
            EXPECT_NEAR(engine::Vector3::Distance(car.GetTransform().Position(), recorder.snapshots[checked].position),
                        0.0f, 1e-5f)
                << "snapshot " << checked;
            ++checked;
        }
    }
    EXPECT_EQ(checked, recorder.times.size()) << "every recorded time came up on the replay's clock";
}

} // namespace
} // namespace hud_test

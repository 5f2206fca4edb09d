/*
 * Writes a small recording as JSON text, reads it back and expects equal lists, then damages that
 * text in one place per case and expects a refusal. Deserialize either fills both lists or logs a
 * reason and leaves them empty. Fault applies checks to the lists themselves, without any JSON.
 */
#include "hud/replay/SnapshotSequence.h"

#include "engine/core/Json.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hud_test {
namespace {

using Module::Cars::Snapshot;
using Module::Replay::SnapshotSequence;

std::vector<Snapshot> Recorded() {
    std::vector<Snapshot> snapshots(4);
    for (int i = 0; i < 4; ++i) {
        // The values differ between snapshots so that a mixed-up order would show. Some also serve
        // as search text for the damage cases, such as the RPM of 4002 in snapshot 2 and the
        // skidTotal of 6 in snapshot 3, so a change here must be carried over there.
        Snapshot& snapshot = snapshots[i];
        snapshot.position = {1.5f * i, 0.25f, -2.0f * i};
        snapshot.rotation = {0.0f, 350.0f + i, 1.0f};
        snapshot.speedFactor = 0.12f * i;
        snapshot.slideAmount = 0.3f;
        snapshot.angularVelocity = -0.5f;
        snapshot.skidTotal = 2.0f * i;
        snapshot.steerAngle = 12.5f;
        snapshot.stopLightsOn = i % 2 == 0;
        snapshot.shifting = i == 3;
        snapshot.RPM = 4000.0f + i;
        snapshot.speed = 10.0f * i;
    }
    return snapshots;
}

const std::vector<float> Times{0.1f, 0.18f, 0.26f, 0.34f};

TEST(SnapshotSequenceTest, ARecordingReadsBackAsItWasWritten) {
    SnapshotSequence sequence;
    const engine::Json data = SnapshotSequence::ToJson(Recorded(), Times);
    // Going through text also covers how floats are printed, since the lists are then compared
    // exactly.
    const std::optional<engine::Json> reread = engine::ParseJson(data.dump());
    ASSERT_TRUE(reread);
    ASSERT_TRUE(sequence.Deserialize(*reread));
    EXPECT_EQ(sequence.snapshots, Recorded());
    EXPECT_EQ(sequence.times, Times);
}

// A damaged file, as text, and what the refusal says.
struct Damage {
    std::string name;
    std::string from;
    std::string to;
    std::string message;
};

class DamagedSequenceTest : public testing::TestWithParam<Damage> {};

TEST_P(DamagedSequenceTest, IsRefusedWithItsReasonAndHoldsNothing) {
    std::string text = SnapshotSequence::ToJson(Recorded(), Times).dump();
    // Only the first match is replaced, so the search text has to single out the intended place.
    // The assertion catches a case whose text no longer occurs.
    const std::size_t at = text.find(GetParam().from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, GetParam().from.size(), GetParam().to);
    const std::optional<engine::Json> data = engine::ParseJson(text);
    // The damaged text must still be valid JSON, or the refusal would not come from Deserialize.
    ASSERT_TRUE(data) << text;
    SnapshotSequence sequence;
    sequence.SetName("TutorialRival");
    testing_support::LogCapture log;
    EXPECT_FALSE(sequence.Deserialize(*data));
    EXPECT_TRUE(log.Contains("The recording 'TutorialRival' is refused: " + GetParam().message)) << text;
    EXPECT_TRUE(sequence.snapshots.empty());
    EXPECT_TRUE(sequence.times.empty());
}

// Times have to rise strictly, so both -0.18 and a repeated 0.18 are refused. 3.5e39 is a valid
// JSON number but exceeds the largest float, about 3.4e38. NotAList moves the old list under
// another key to keep the text parseable.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSequenceTest,
    testing::Values(Damage{"CutList", ",0.34]", "]", "its lists differ in length (4 snapshots, 3 times)"},
                    Damage{"FlippedTime", "[0.1,0.18", "[0.1,-0.18", "time 1 (-0.18)"},
                    Damage{"RepeatedTime", "0.18,0.26", "0.18,0.18", "time 2 (0.18)"},
                    Damage{"HugeNumber", "\"RPM\":4002.0", "\"RPM\":3.5e39", "snapshot 2 holds a value that is not"},
                    Damage{"TextForANumber", "\"skidTotal\":6.0", "\"skidTotal\":\"x\"", "snapshot 3 holds"},
                    Damage{"NotAList", "\"times\":[", "\"times\":7,\"x\":[", "its snapshots and times are not lists"}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST(SnapshotSequenceTest, TheFaultsOfListsAreNamed) {
    EXPECT_FALSE(SnapshotSequence::Fault(Recorded(), Times));
    // Two empty lists count as a valid recording, and an empty result means that no fault was
    // found.
    EXPECT_FALSE(SnapshotSequence::Fault({}, {}));
    const std::vector<float> notFinite{0.1f, std::numeric_limits<float>::infinity(), 0.3f, 0.4f};
    EXPECT_EQ(SnapshotSequence::Fault(Recorded(), notFinite), "time 1 is not a finite number");
}

} // namespace
} // namespace hud_test

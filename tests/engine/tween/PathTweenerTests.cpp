/*
 * Checks tweens that move a Vector3 along a course: punches, shakes and waypoint paths. Each test
 * hands a getter and a setter for a local vector to Tweens, moves time on by hand and reads the
 * vector back. A plain Step advances 0.25 s; this and the other step lengths given are exact in
 * binary, so positions can often be compared for equality.
 */
#include "TweenFixture.h"

#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

class PathTweenerTest : public tween_testing::TweenTest {
protected:
    // Getter and setter refer to the caller's vector, which must therefore live as long as the
    // tween may still be updated.
    static PathTweener::Getter Get(Vector3& value) {
        return [&value] { return value; };
    }
    static PathTweener::Setter Set(Vector3& value) {
        return [&value](Vector3 v) { value = v; };
    }
};

} // namespace

TEST_F(PathTweenerTest, PunchSwingsOutAndReturnsToTheStart) {
    struct Case {
        Vector3 punch;
        float duration;
        int vibrato;
        float elasticity;
    };
    const Case cases[] = {
        {Vector3(11.0f, 11.0f, 1.0f), 0.5f, 8, 1.0f},
        // An elasticity above 1 counts as 1.
        {Vector3(0.0f, 1.2f, 1.2f), 0.4f, 8, 4.0f},
        {Vector3(0.0f, 5.0f, 0.0f), 1.0f, 3, 0.0f},
    };
    for (const Case& c : cases) {
        TweenManager::Reset();
        const Vector3 start(3.0f, -2.0f, 7.0f);
        Vector3 value = start;
        Tweens::Punch(Get(value), Set(value), c.punch, c.duration, c.vibrato, c.elasticity);
        float furthestAlong = 0.0f;
        float furthestBack = 0.0f;
        Vector3 direction = c.punch.Normalized();
        for (int i = 0; i < 100; ++i) {
            TweenManager::Update(UpdateType::Normal, c.duration / 100.0f);
            // The offset is projected onto the punch, so a swing back past the start shows up as a
            // negative number.
            float along = Vector3::Dot(value - start, direction);
            furthestAlong = std::max(furthestAlong, along);
            furthestBack = std::min(furthestBack, along);
        }
        EXPECT_EQ(value, start);
        // The 100 samples may step over the exact peak, so 5 % is allowed.
        EXPECT_NEAR(furthestAlong, c.punch.Magnitude(), 0.05f * c.punch.Magnitude());
        if (c.elasticity == 0.0f) {
            EXPECT_GE(furthestBack, -1e-4f);
        } else {
            EXPECT_LT(furthestBack, -0.5f * c.punch.Magnitude());
        }
    }
}

TEST_F(PathTweenerTest, KeptPunchRestartsFromTheSameStartWithItsOwnTimeScale) {
    const Vector3 start(1.0f, 1.0f, 1.0f);
    Vector3 value = start;
    Tween& punch = Tweens::Punch(Get(value), Set(value), Vector3(0.0f, 2.0f, 0.0f), 0.5f, 8, 1.0f);
    punch.SetAutoKill(false);
    Step(1, 0.0625f);
    Vector3 firstFrame = value;
    EXPECT_NE(firstFrame, start);
    // Nine steps make 0.5625 s, past the 0.5 s duration; without auto-kill the finished punch
    // stays for the restart.
    Step(8, 0.0625f);
    EXPECT_EQ(value, start);
    EXPECT_TRUE(punch.IsActive());
    punch.Restart();
    Step(1, 0.0625f);
    EXPECT_EQ(value, firstFrame);
    punch.Restart();
    punch.SetTimeScale(2.0f);
    // 0.03125 s at double speed is again 0.0625 s of tween time, so the value must match the first
    // frame exactly.
    Step(1, 0.03125f);
    EXPECT_EQ(value, firstFrame);
}

TEST_F(PathTweenerTest, ShakeStaysWithinItsStrengthAndIsRepeatable) {
    auto run = [this] {
        // Gives both runs the same starting state. In the second run the endless shake of the
        // first is still active and refers to a vector that is gone, so it has to be dropped
        // before the next update.
        TweenManager::Reset();
        Vector3 value(100.0f, 50.0f, 0.0f);
        Tween& shake = Tweens::Shake(Get(value), Set(value), 1.0f, Vector3(4.0f, 4.0f, 0.0f), 8, 5.0f, true);
        shake.SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetAutoKill(false);
        std::vector<Vector3> samples;
        for (int i = 0; i < 16; ++i) {
            Step(1, 0.125f);
            samples.push_back(value);
            EXPECT_EQ(value.z, 0.0f);
            EXPECT_LE(std::abs(value.x - 100.0f), 4.0f + 1e-4f);
            EXPECT_LE(std::abs(value.y - 50.0f), 4.0f + 1e-4f);
        }
        // Each loop ends back at the start; the yoyo loop then retraces the shake.
        EXPECT_EQ(samples[7], Vector3(100.0f, 50.0f, 0.0f));
        EXPECT_EQ(samples[15], Vector3(0.0f, 0.0f, 0.0f) + Vector3(100.0f, 50.0f, 0.0f));
        // Sample i is taken at (i + 1) * 0.125 s. Sample 8, at 1.125 s, is 0.125 s into the way
        // back and so repeats sample 6 at 0.875 s.
        EXPECT_EQ(samples[8], samples[6]);
        EXPECT_TRUE(shake.IsActive());
        return samples;
    };
    std::vector<Vector3> first = run();
    std::vector<Vector3> second = run();
    EXPECT_EQ(first, second);
    // Shaken at all, and dying down: the first swing is the widest.
    EXPECT_GT(Vector3::Distance(first[0], Vector3(100.0f, 50.0f, 0.0f)), 3.0f);
}

TEST_F(PathTweenerTest, PathPassesItsWaypointsAndReportsEach) {
    Vector3 value;
    std::vector<int> reached;
    std::vector<Vector3> whereReached;
    Tweens::Path(Get(value), Set(value), {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 10, 0)}, 2.0f)
        .OnWaypointChange([&](int index) {
            reached.push_back(index);
            // Read inside the callback, which shows that the setter has already run when a
            // waypoint is reported.
            whereReached.push_back(value);
        })
        .SetEase(Ease::Linear);
    // The first waypoint is where the path starts: reached at once.
    Step(1, 0.0f);
    EXPECT_EQ(reached, std::vector<int>{0});
    Step(2);
    EXPECT_EQ(value, Vector3(5, 0, 0));
    Step(2);
    EXPECT_EQ(value, Vector3(10, 0, 0));
    Step(2);
    EXPECT_EQ(value, Vector3(10, 5, 0));
    Step(2);
    EXPECT_EQ(value, Vector3(10, 10, 0));
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(whereReached, (std::vector<Vector3>{Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 10, 0)}));
}

TEST_F(PathTweenerTest, RelativePathAndEvenSpeed) {
    Vector3 value(1, 1, 1);
    Tweens::Path(Get(value), Set(value), {Vector3(3, 0, 0), Vector3(3, 1, 0)}, 1.0f)
        .SetRelative()
        .SetEase(Ease::Linear);
    // 4 units long: after a quarter of the time, one unit along.
    Step(1);
    // Distance counts, not the number of legs: equal time for each leg would put x at 2.5 here.
    // The waypoints are offsets from the starting (1, 1, 1), so the end is (4, 2, 1).
    EXPECT_EQ(value, Vector3(2, 1, 1));
    Step(3);
    EXPECT_EQ(value, Vector3(4, 2, 1));
}

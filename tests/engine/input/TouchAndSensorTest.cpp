/*
 * Checks touches, the mouse pointer, tilt and the gyroscope through ScriptedInput, and
 * TouchTracker on its own. The tables run their rows in order on one scripted input: a row acts,
 * one frame runs, the readings are compared, and whatever is still held carries over to the next
 * row. Touch support decides how the two kinds of pointer meet: with it, fingers also drive mouse
 * button 0; without it, mouse button 0 is reported as finger 0.
 */
#include "InputFixture.h"
#include "engine/input/TouchTracker.h"
#include "support/LogCapture.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to be in Touch's own namespace.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Touch& touch, std::ostream* out) {
    *out << "finger " << touch.fingerId << " at (" << touch.position.x << ", " << touch.position.y << ") moved ("
         << touch.deltaPosition.x << ", " << touch.deltaPosition.y << ") phase " << static_cast<int>(touch.phase);
}
// It stands in this namespace for the same reason: comparing two vectors of Touch looks the
// operator up through the type of the elements.
bool operator==(const Touch& a, const Touch& b) {
    return a.fingerId == b.fingerId && a.position == b.position && a.deltaPosition == b.deltaPosition &&
           a.phase == b.phase;
}
} // namespace engine

namespace {

using engine::Input;
using engine::ScriptedInput;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using input_test::InputTest;

// What is done before a frame, and the touches that frame must report, in this order.
struct TouchFrame {
    std::function<void(ScriptedInput&)> script;
    std::vector<Touch> expected;
};

// For rows in which a frame passes without any new input.
void Nothing(ScriptedInput&) {}

TEST_F(InputTest, TouchesGetPhasesAndDeltasFromFrameToFrame) {
    // A delta is measured from the position in the frame before: from (10, 10) by way of (12, 11)
    // to (15, 12) gives (5, 2). A finger that lifts is reported once more with its last move, as
    // finger 3 is when it goes from x 100 to 90 and ends with -10, and is gone in the next frame.
    const std::vector<TouchFrame> frames = {
        {[](ScriptedInput& s) {
             s.BeginTouch(0, {10, 10});
         },
         {{0, {10, 10}, {0, 0}, TouchPhase::Began}}},
        {Nothing, {{0, {10, 10}, {0, 0}, TouchPhase::Stationary}}},
        {[](ScriptedInput& s) {
             s.MoveTouch(0, {12, 11});
             s.MoveTouch(0, {15, 12}); // several moves in one frame add up
         },
         {{0, {15, 12}, {5, 2}, TouchPhase::Moved}}},
        {[](ScriptedInput& s) {
             s.MoveTouch(0, {20, 12});
             s.BeginTouch(3, {100, 100});
         },
         {{0, {20, 12}, {5, 0}, TouchPhase::Moved}, {3, {100, 100}, {0, 0}, TouchPhase::Began}}},
        {[](ScriptedInput& s) {
             s.MoveTouch(3, {90, 100});
             // Finger 3 ends before finger 0 is cancelled, yet finger 0 is still reported first:
             // the order of the list does not follow the order of the ends.
             s.EndTouch(3);
             s.CancelTouch(0);
         },
         {{0, {20, 12}, {0, 0}, TouchPhase::Cancelled}, {3, {90, 100}, {-10, 0}, TouchPhase::Ended}}},
        {Nothing, {}},
        // A tap between two frames begins in one and ends in the next.
        {[](ScriptedInput& s) {
             s.BeginTouch(1, {5, 5});
             s.EndTouch(1);
         },
         {{1, {5, 5}, {0, 0}, TouchPhase::Began}}},
        {Nothing, {{1, {5, 5}, {0, 0}, TouchPhase::Ended}}},
        // Moves and ends of unknown fingers are ignored.
        {[](ScriptedInput& s) {
             s.MoveTouch(7, {1, 1});
             s.EndTouch(7);
         },
         {}},
    };
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        frames[frame].script(*scripted);
        NextFrame();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(Input::Touches(), frames[frame].expected);
        // This one has to stop the test, because the loop below uses the count to index the
        // expected touches.
        ASSERT_EQ(Input::TouchCount(), static_cast<int>(frames[frame].expected.size()));
        for (int i = 0; i < Input::TouchCount(); ++i) {
            EXPECT_EQ(Input::GetTouch(i), frames[frame].expected[static_cast<std::size_t>(i)]);
        }
    }
}

TEST_F(InputTest, ATouchOutOfRangeIsLoggedAndReadsCancelled) {
    testing_support::LogCapture log;
    NextFrame();
    // No finger is down, so index 0 is already out of range. Each bad index logs one error and
    // gives a touch in a phase that callers treat as over.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
    EXPECT_EQ(Input::GetTouch(-1).phase, TouchPhase::Cancelled);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

// One row for the pointer: an act, then what mouse button 0, the pointer's position and the number
// of touches must read after the frame.
struct PointerFrame {
    std::function<void(ScriptedInput&)> script;
    bool held;
    bool down;
    bool up;
    Vector2 position;
    int touchCount;
};

class PointerTest : public InputTest {
protected:
    // The rows depend on each other: a button or finger left down in one row is still down in the
    // next, which is how held without down is reached.
    void Run(const std::vector<PointerFrame>& frames) {
        for (std::size_t frame = 0; frame < frames.size(); ++frame) {
            frames[frame].script(*scripted);
            NextFrame();
            SCOPED_TRACE("frame " + std::to_string(frame));
            EXPECT_EQ(Input::GetMouseButton(0), frames[frame].held);
            EXPECT_EQ(Input::GetMouseButtonDown(0), frames[frame].down);
            EXPECT_EQ(Input::GetMouseButtonUp(0), frames[frame].up);
            EXPECT_EQ(Input::MousePosition(), frames[frame].position);
            EXPECT_EQ(Input::TouchCount(), frames[frame].touchCount);
        }
    }
};

TEST_F(PointerTest, OnATouchScreenAnyFingerIsThePrimaryPointer) {
    // A second finger gives no new down and does not move the pointer. When the first one lifts,
    // the count is still 2 because its last report is part of that frame, but the pointer is
    // already at the second finger. With no finger left, the position returns to the mouse at (1,
    // 1).
    Run({
        {[](ScriptedInput& s) {
             s.MoveMouse({1, 1});
         },
         false,
         false,
         false,
         {1, 1},
         0},
        {[](ScriptedInput& s) {
             s.BeginTouch(0, {30, 40});
         },
         true,
         true,
         false,
         {30, 40},
         1},
        {[](ScriptedInput& s) {
             s.BeginTouch(1, {300, 40});
         },
         true,
         false,
         false,
         {30, 40},
         2},
        // The first finger lifts while the second stays: the pointer stays down and follows the second.
        {[](ScriptedInput& s) { s.EndTouch(0); }, true, false, false, {300, 40}, 2},
        {[](ScriptedInput& s) {
             s.MoveTouch(1, {310, 50});
         },
         true,
         false,
         false,
         {310, 50},
         1},
        // In the frame it lifts, the pointer is up at the place it left.
        {[](ScriptedInput& s) { s.EndTouch(1); }, false, false, true, {310, 50}, 1},
        {Nothing, false, false, false, {1, 1}, 0},
        // The mouse is the pointer too, but not a touch.
        {[](ScriptedInput& s) { s.PressMouse(); }, true, true, false, {1, 1}, 0},
    });
    EXPECT_TRUE(Input::TouchSupported());
}

TEST_F(PointerTest, WithoutATouchScreenTheMouseIsFingerZero) {
    scripted->SetTouchSupported(false);
    scripted->BeginTouch(5, {9, 9}); // a screen without touch reports none
    // Moving the mouse alone makes no touch; the count becomes 1 with the press of button 0. In
    // the frame of the release the button reads as up while the ending touch still counts, and a
    // frame later the count is 0. Button 1 makes no touch and leaves button 0 alone.
    Run({
        {[](ScriptedInput& s) {
             s.MoveMouse({50, 60});
         },
         false,
         false,
         false,
         {50, 60},
         0},
        {[](ScriptedInput& s) { s.PressMouse(); }, true, true, false, {50, 60}, 1},
        {[](ScriptedInput& s) {
             s.MoveMouse({70, 60});
         },
         true,
         false,
         false,
         {70, 60},
         1},
        {[](ScriptedInput& s) {
             s.MoveMouse({75, 65});
             s.ReleaseMouse();
         },
         false,
         false,
         true,
         {75, 65},
         1},
        {Nothing, false, false, false, {75, 65}, 0},
        {[](ScriptedInput& s) { s.PressMouse(1); }, false, false, false, {75, 65}, 0},
    });
    EXPECT_FALSE(Input::TouchSupported());
    // Button 1 is still held from the last row, whereas button 3 was not pressed at all.
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(3));
}

TEST_F(PointerTest, TheMouseTouchHasPhasesAndDeltas) {
    scripted->SetTouchSupported(false);
    std::vector<Touch> seen;
    // Runs one frame and adds its touches to a single list. A frame without touches adds nothing,
    // so the idle frame at the end proves that the end is not reported twice.
    auto frame = [&](const std::function<void(ScriptedInput&)>& script) {
        script(*scripted);
        NextFrame();
        // Both iterators must belong to the same container, so this relies on Touches returning a
        // reference and not a new vector.
        seen.insert(seen.end(), Input::Touches().begin(), Input::Touches().end());
    };
    frame([](ScriptedInput& s) {
        s.MoveMouse({10, 10});
        s.PressMouse();
    });
    frame(Nothing);
    frame([](ScriptedInput& s) { s.MoveMouse({14, 7}); });
    frame([](ScriptedInput& s) { s.ReleaseMouse(); });
    frame(Nothing);
    // The move from (10, 10) to (14, 7) gives the delta (4, -3). The release happens without a
    // move, so its delta is zero.
    EXPECT_EQ(seen, (std::vector<Touch>{{0, {10, 10}, {0, 0}, TouchPhase::Began},
                                        {0, {10, 10}, {0, 0}, TouchPhase::Stationary},
                                        {0, {14, 7}, {4, -3}, TouchPhase::Moved},
                                        {0, {14, 7}, {0, 0}, TouchPhase::Ended}}));
}

TEST_F(InputTest, TiltReachesTheAccelerometerAndAnEnabledGyroscope) {
    const Vector3 tilt(0.3f, -0.9f, -0.1f);
    scripted->SetTilt(tilt);
    scripted->SetAttitude(engine::Quaternion(0.0f, 0.0f, 0.6f, 0.8f));
    NextFrame();
    EXPECT_EQ(Input::Acceleration(), tilt);
    EXPECT_FALSE(Input::Gyro().Supported());
    // Enabling is allowed without a gyroscope, but the reading stays zero even though the
    // accelerometer already has the tilt.
    Input::Gyro().SetEnabled(true);
    EXPECT_EQ(Input::Gyro().Gravity(), Vector3::Zero()); // no gyroscope, no reading

    // The gyroscope was enabled before it was there. That choice is kept, so readings start with
    // the next frame without a second SetEnabled.
    scripted->SetGyroSupported(true);
    NextFrame();
    EXPECT_TRUE(Input::Gyro().Supported());
    EXPECT_EQ(Input::Gyro().Gravity(), tilt);
    EXPECT_EQ(Input::Gyro().Attitude().z, 0.6f);

    // Disabling works at once, with no frame in between: gravity reads zero and the attitude's w
    // goes from 0.8 to 1, as in a quaternion without rotation.
    Input::Gyro().SetEnabled(false);
    EXPECT_EQ(Input::Gyro().Gravity(), Vector3::Zero());
    EXPECT_EQ(Input::Gyro().Attitude().w, 1.0f);
}

TEST(TouchTrackerTest, TheSameFingerDownAgainBeforeItsEndIsSeenContinuesTheTouch) {
    engine::TouchTracker tracker;
    tracker.Down(2, {1, 1});
    tracker.NextFrame();
    tracker.Up(2);
    // This comes before the frame that would have reported the lift, so the pending end is
    // withdrawn. The touch goes on from (1, 1) to (4, 5) and reads as one move by (3, 4), not as
    // an end and a new beginning.
    tracker.Down(2, {4, 5});
    EXPECT_EQ(tracker.NextFrame(), (std::vector<Touch>{{2, {4, 5}, {3, 4}, TouchPhase::Moved}}));
    // Clear drops the finger without reporting an end for it.
    tracker.Clear();
    EXPECT_TRUE(tracker.NextFrame().empty());
}

} // namespace

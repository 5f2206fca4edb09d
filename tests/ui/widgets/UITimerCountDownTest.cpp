/*
 * Runs a countdown label against a game clock that the tests set by hand. Each test starts the
 * counter with an end time and a callback, moves time on with Second, and reads the label, the
 * running flag and the tick and end counts kept in the fixture. Game frames and the clock are
 * separate, so both have to advance for the countdown to progress.
 */
#include "ui/widgets/UITimerCountDown.h"

#include "engine/core/SceneObject.h"
#include "foundation/time/UTCTime.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

namespace {

// Start is the clock's value at the beginning of each test, and end times are written as offsets
// from it.
constexpr std::int64_t Start = 1'800'000'000;

class UITimerCountDownTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UTCTime::SetTime(Start);
        auto& object = engine::SceneObject::Create("Timer");
        // Shares the timer's object and is added before it. The fixture never assigns timeLabel,
        // so the timer has to find this label itself.
        label = &object.AddComponent<UIOstrelLabel>();
        timer = &object.AddComponent<UITimerCountDown>();
        timer->OnTick.Add(this, [this] { ++ticks; });
    }
    // One second of game time, the game clock following.
    void Second() {
        // The frames run before the clock moves, so during them the timer still sees the old
        // second.
        RunSeconds(1.0f);
        UTCTime::SetTime(UTCTime::Time() + 1);
    }
    Callback<> CountEnds() {
        Callback<> counter;
        counter.Add(this, [this] { ++ends; });
        return counter;
    }

    UIOstrelLabel* label = nullptr;
    UITimerCountDown* timer = nullptr;
    int ticks = 0;
    int ends = 0;
};

TEST_F(UITimerCountDownTest, AnEndAlreadyPastShowsZeroAndEndsAtOnce) {
    timer->StartCounter(Start - 5, CountEnds());
    EXPECT_EQ(label->Text(), "--:--:--");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer->TimerRunning());
    // The empty callback replaces the counting one from the first start; had that been kept, ends
    // would now be 2.
    timer->StartCounter(Start - 5, Callback<>());
    EXPECT_EQ(ends, 1) << "a start without a new callback ends without one";
}

TEST_F(UITimerCountDownTest, CountsDownOnceASecondAndEndsOnce) {
    timer->StartCounter(Start + 3, CountEnds());
    const std::string first = label->Text();
    EXPECT_TRUE(timer->TimerRunning());
    Second();
    Second();
    EXPECT_NE(label->Text(), first);
    EXPECT_GE(ticks, 1);
    // Five seconds pass in all for an end three seconds away, so a repeated end would show in the
    // count.
    Second();
    Second();
    Second();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer->TimerRunning());
    // The clock now stands at Start + 5, which leaves this end five seconds ahead.
    timer->StartCounter(Start + 10, Callback<>());
    EXPECT_TRUE(timer->TimerRunning()) << "a restart runs a new loop";
}

TEST_F(UITimerCountDownTest, ADisabledTimerSkipsItsTicksButStillEnds) {
    timer->StartCounter(Start + 2, CountEnds());
    timer->GetSceneObject().SetActive(false);
    for (int i = 0; i < 4; ++i) {
        Second();
    }
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(UITimerCountDownTest, HidingOrAFailureEndsTheLoopAndARestartRunsAgain) {
    timer->StartCounter(Start + 100, CountEnds());
    // This is the timer's own SetActive, which stops the loop; deactivating the scene object, as
    // in the test before, lets it run on to its end.
    timer->SetActive(false);
    Second();
    Second();
    EXPECT_FALSE(timer->TimerRunning()) << "the hidden timer's loop ended";
    timer->StartCounter(Start + 100, CountEnds());
    EXPECT_TRUE(timer->TimerRunning());
    EXPECT_TRUE(timer->GetSceneObject().ActiveSelf());

    auto& bare = engine::SceneObject::Create("No label");
    auto& broken = bare.AddComponent<UITimerCountDown>();
    testing_support::LogCapture log;
    // With no label on the object the start logs one error and stops, but the timer stays usable
    // once timeLabel is set.
    broken.StartCounter(Start + 100, CountEnds());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(broken.TimerRunning()) << "a failed loop clears its flag";
    broken.timeLabel = &bare.AddComponent<UIOstrelLabel>();
    broken.StartCounter(Start + 100, CountEnds());
    EXPECT_TRUE(broken.TimerRunning());
    EXPECT_EQ(ends, 0);
}

} // namespace

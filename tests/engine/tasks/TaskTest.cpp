/*
 * Drives coroutine tasks through frames run by hand and checks on which frame, and how, they end.
 * A body runs up to its first wait when it is called and moves on while frames are run, so the
 * tests start a task, run a counted number of frames and then read its state. Delays are measured
 * in frame time, not wall-clock time, which makes the counts exact. Plain RunFrames calls use
 * frames of 0.02 s.
 */
#include "engine/tasks/Task.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/WhenAll.h"
#include "engine/tasks/Worker.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace engine;

class TaskTest : public testing_support::EngineTest {};

Task<int> DelayedValue(float seconds, DelayType type, int value) {
    co_await Delay(seconds, type);
    co_return value;
}

struct DelayCase {
    DelayType type;
    float timeScale;
    int framesUntilDone; // at 0.1 s per frame, for a 0.5 s delay
};

class DelayTable : public TaskTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTable, DelaysCountTheirOwnClock) {
    const DelayCase c = GetParam();
    Time::SetTimeScale(c.timeScale);
    auto task = DelayedValue(0.5f, c.type, 7);
    int frames = 0;
    // The limit of 100 also ends the paused row: its expected 100 frames mean that the delay was
    // still pending. At scale 0.5 a 0.1 s frame counts as 0.05 s, so 0.5 s take 10 frames.
    while (!task.IsCompleted() && frames < 100) {
        FrameLoop::RunFrame(0.1f);
        ++frames;
    }
    EXPECT_EQ(frames, c.framesUntilDone);
    if (task.IsCompleted()) {
        EXPECT_EQ(task.Result(), 7);
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, DelayTable,
                         ::testing::Values(DelayCase{DelayType::Scaled, 1.0f, 5},
                                           DelayCase{DelayType::Scaled, 0.5f, 10},
                                           DelayCase{DelayType::Scaled, 0.0f, 100}, // a paused game never ends it
                                           DelayCase{DelayType::Unscaled, 0.0f, 5}, // unscaled ignores the pause
                                           DelayCase{DelayType::Unscaled, 2.0f, 5}));

// Whole seconds of whole frames end on the frame that completes them, not one frame late.
TEST_F(TaskTest, ASecondOfWaitingIsSixtyFramesAtSixtyFramesASecond) {
    // One sixtieth has no exact float value, so a running sum of sixty frames can miss 1 by a
    // rounding error. The delay, the cancellation and the delayed call must each absorb that and
    // end on frame 60.
    const float frame = 1.0f / 60.0f;
    auto task = DelayedValue(1.0f, DelayType::Unscaled, 1);
    CancellationTokenSource source;
    source.CancelAfter(1.0f, DelayType::Unscaled);
    bool delayedCallRan = false;
    Tweens::DelayedCall(1.0f, [&delayedCallRan] { delayedCallRan = true; });
    RunFrames(59, frame);
    EXPECT_FALSE(task.IsCompleted() || source.IsCancellationRequested() || delayedCallRan);
    RunFrames(1, frame);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_TRUE(delayedCallRan);
}

TEST_F(TaskTest, FrameWaitsResumeOnLaterFrames) {
    std::vector<std::int64_t> frames;
    // Coroutine lambdas are kept in a named variable: the frame refers to the closure's captures.
    auto body = [&]() -> Task<void> {
        // Runs during the call itself, before a frame has run, hence 0. The waits then resume in
        // frame 1, in frame 1 + 3 = 4 and in frame 5; the sixth frame is spare.
        frames.push_back(Time::FrameCount());
        co_await NextFrame();
        frames.push_back(Time::FrameCount());
        co_await DelayFrame(3);
        frames.push_back(Time::FrameCount());
        co_await Yield(FrameStage::FixedUpdate);
        frames.push_back(Time::FrameCount());
    };
    auto task = body();
    RunFrames(6);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 1, 4, 5}));
}

TEST_F(TaskTest, WaitUntilPollsEachFrameAndCompletesAtOnceWhenAlreadyTrue) {
    int counter = 0;
    FrameLoop::Subscribe(FrameStage::Update, [&] { ++counter; });
    auto body = [&]() -> Task<int> {
        co_await WaitUntil([] { return true; });
        // The counter is still 0 here, so the task stays pending. With just three frames run, the
        // poll has to see the third increment in the same frame.
        co_await WaitUntil([&] { return counter >= 3; });
        co_return counter;
    };
    auto task = body();
    EXPECT_FALSE(task.IsCompleted());
    RunFrames(3);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 3);
}

TEST_F(TaskTest, DestroyingTheOwnerCancelsItsWaits) {
    SceneObject& owner = SceneObject::Create("owner");
    bool reachedEnd = false;
    auto body = [&](CancellationToken token) -> Task<void> {
        // Ten seconds cannot pass in the four frames run here, so the wait ends through the token;
        // the cancellation leaves the body at this point and skips the next line.
        co_await Delay(10.0f, DelayType::Scaled, token);
        reachedEnd = true;
    };
    auto task = body(owner.GetCancellationTokenOnDestroy());
    RunFrames(2);
    Destroy(&owner);
    RunFrames(2);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(reachedEnd);
}

TEST_F(TaskTest, TimeOutSourcesCancelAfterGameTime) {
    CancellationTokenSource source;
    source.CancelAfter(0.1f);
    // The closure is a temporary that is gone after this statement. That works because it captures
    // nothing: the token is a parameter and lives in the coroutine frame.
    auto task = [](CancellationToken token) -> Task<void> { co_await WaitUntilCanceled(token); }(source.Token());
    RunFrames(4); // 0.08 s
    EXPECT_FALSE(task.IsCompleted());
    RunFrames(2);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted()); // waiting for a cancellation is a success
}

TEST_F(TaskTest, FailuresReachTheAwaiterOrTheUnobservedHandler) {
    std::vector<std::string> reports;
    TaskScheduler::SetUnobservedExceptionHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reports.emplace_back(e.what());
        }
    });
    auto failing = []() -> Task<int> {
        co_await NextFrame();
        throw std::runtime_error("lost");
    };
    auto body = [&]() -> Task<std::string> {
        try {
            co_await failing();
        } catch (const std::runtime_error& e) {
            co_return std::string("caught ") + e.what();
        }
        co_return std::string("not thrown");
    };
    auto awaiting = body();
    // A second, separate run of the same coroutine. With nobody awaiting it, its exception goes to
    // the handler, whereas the first run's is caught in body; that is why one report is expected
    // and not two.
    failing().Forget();
    []() -> Task<void> {
        co_await NextFrame();
        throw OperationCanceledException();
    }()
                .Forget();
    RunFrames(2);
    EXPECT_EQ(awaiting.Result(), "caught lost");
    EXPECT_EQ(reports, std::vector<std::string>{"lost"}); // cancellations are not reported
}

TEST_F(TaskTest, WhenAllAndWhenAnyCombineTasks) {
    std::vector<Task<int>> all;
    all.push_back(DelayedValue(0.1f, DelayType::Scaled, 1));
    all.push_back(DelayedValue(0.3f, DelayType::Scaled, 2));
    auto joined = WhenAll(std::move(all));

    std::vector<Task<int>> race;
    race.push_back(DelayedValue(0.3f, DelayType::Scaled, 1));
    race.push_back(DelayedValue(0.1f, DelayType::Scaled, 2));
    auto first = WhenAny(race);

    RunFrames(20);
    EXPECT_EQ(joined.Result(), (std::vector<int>{1, 2}));
    // The result is the index of the winner, not its value: the 0.1 s task stands at index 1 and
    // returns 2.
    EXPECT_EQ(first.Result(), 1);
}

TEST_F(TaskTest, WorkerResultsResumeOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    auto body = [&]() -> Task<bool> {
        const auto workerThread = co_await RunOnWorker<std::thread::id>([] { return std::this_thread::get_id(); });
        co_return workerThread != mainThread&& std::this_thread::get_id() == mainThread;
    };
    auto task = body();
    // The worker ends in wall-clock time, so a fixed number of frames might not be enough. The
    // assertion stops the test before Result is read from an unfinished task.
    ASSERT_TRUE(RunUntilDone([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.Result());
}

TEST_F(TaskTest, ShutdownUnwindsWaitingTasks) {
    bool unwound = false;
    auto body = [&]() -> Task<void> {
        // The destructor runs when the coroutine's locals are destroyed, which shows that shutdown
        // unwinds the suspended body instead of abandoning it.
        struct Guard {
            bool& flag;
            ~Guard() { flag = true; }
        } guard{unwound};
        co_await Delay(100.0f);
    };
    auto task = body();
    RunFrames(1);
    Engine::Shutdown();
    EXPECT_TRUE(unwound);
    EXPECT_TRUE(task.IsCanceled());
    // Leaves the engine running at the end of the test, as it was at the beginning.
    Engine::Boot();
}

} // namespace

/*
 * Checks how callers share one network check: who starts the probe, who waits for it, and how
 * long. The first call starts a run; a call made meanwhile waits for that run and gets its result
 * a fixed delay later, or is cancelled when its own wait runs out. Once a run has passed, new
 * calls are answered from the checker's cache without a request. The tests drive all this by
 * stepping frames, so the order and the timing of calls are exact.
 */
#include "ProbeTest.h"

#include "engine/tasks/CancellationToken.h"
#include "engine/time/Time.h"
#include "online/net/NetworkCheck.h"

#include <gtest/gtest.h>

#include <chrono>

namespace online_tests {

namespace {

using Module::Online::NetChecker;
using Module::Online::NetworkCheck;

// Two entries, so an automatic run makes one attempt.
class NetworkCheckTest : public ProbeTest {
protected:
    void SetUp() override {
        ProbeTest::SetUp();
        // The last entry is left out of an automatic run, so only /p0 is asked.
        ProbePages::Use(2);
    }
    // Returns nothing because ASSERT_TRUE can only be used in a void function.
    void Finish(engine::Task<bool>& task) {
        ASSERT_TRUE(RunUntilDone([&] { return task.IsCompleted(); }));
    }
};

TEST_F(NetworkCheckTest, AFreshAnswerIsGivenAtOnce) {
    pages->Passing(0);
    auto first = NetworkCheck::CheckStatusSilent();
    Finish(first);
    ASSERT_TRUE(first.Result());
    auto silent = NetworkCheck::CheckStatusSilent();
    auto dialog = NetworkCheck::GetStatusWithDialog(true, true);
    // No frame has run since the two calls, so they can only be complete if they never waited.
    ASSERT_TRUE(silent.IsCompleted());
    ASSERT_TRUE(dialog.IsCompleted());
    EXPECT_TRUE(silent.Result());
    EXPECT_TRUE(dialog.Result());
    EXPECT_FALSE(NetworkCheck::IsChecking());
    EXPECT_EQ(pages->backend.Requests().size(), 1u);
}

TEST_F(NetworkCheckTest, ASecondCallerWaitsForTheFirstsRunAndReturnsASecondAfterIt) {
    pages->Failing(0);
    auto first = NetworkCheck::CheckStatusSilent();
    auto second = NetworkCheck::CheckStatusSilent();
    Finish(first);
    EXPECT_FALSE(first.Result());
    EXPECT_FALSE(second.IsCompleted());
    const double firstEnded = engine::Time::GameTime();
    Finish(second);
    EXPECT_FALSE(second.Result());
    // The delay is counted in game time, and both ends are noticed only between frames, hence a
    // tolerance of two frames.
    EXPECT_NEAR(engine::Time::GameTime() - firstEnded, NetworkCheck::DisposeDelaySeconds, 2 * FrameTime());
    EXPECT_EQ(pages->backend.Requests().size(), 1u) << "one run for both";
}

TEST_F(NetworkCheckTest, AWaitPastSixSecondsFailsTheWaiterOnly) {
    pages->backend.On("GET", "/p0", [](const auto&) {
        return testing_support::BackendAnswer{200, "ok0", "text/plain", std::chrono::seconds(5)};
    });
    auto first = NetworkCheck::CheckStatusSilent();
    auto second = NetworkCheck::CheckStatusSilent();
    // The waiter is still pending at 5.9 s and cancelled by 6.1 s. The run it waited for goes on
    // alone until its own limit, which the last second takes it past at 7.1 s.
    RunSeconds(5.9f);
    EXPECT_FALSE(second.IsCompleted());
    RunSeconds(0.2f);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_THROW(second.Result(), engine::OperationCanceledException);
    RunSeconds(1.0f);
    Finish(first);
    EXPECT_FALSE(first.Result()) << "the attempt's own 7 s ran out";
}

TEST_F(NetworkCheckTest, TheWaitsAlsoEndInRealTimeWhenTheGameIsFrozen) {
    pages->backend.On("GET", "/p0", [](const auto&) {
        return testing_support::BackendAnswer{200, "ok0", "text/plain", std::chrono::seconds(5)};
    });
    // Game time stands still from here, so limits counted in it cannot run out; only a real-time
    // limit can end the two tasks.
    engine::Time::SetTimeScale(0.0f);
    auto first = NetworkCheck::CheckStatusSilent();
    auto second = NetworkCheck::CheckStatusSilent();
    RunSeconds(22.1f);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_THROW(second.Result(), engine::OperationCanceledException);
    Finish(first);
    EXPECT_FALSE(first.Result());
    engine::Time::SetTimeScale(1.0f);
}

} // namespace

} // namespace online_tests

/*
 * Checks the manager that runs sign-ins on a game services platform, using a scripted platform in
 * place of a real one. A sign-in waits two frames, asks the platform, then waits for its callback
 * or a cut-off; the result comes back as a task or through a callback. The manager is a shared
 * instance that gets its platform from a factory, so the fixture installs the factory before first
 * use and releases both afterwards. The player's id and name are kept by the platform, and the
 * manager reads them from there.
 */
#include "online/gameservices/GameServicesManager.h"
#include "engine/core/StaticState.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <optional>

namespace online_tests {

namespace {

using Module::Online::GameServicesManager;
using Module::Online::IGameServicesPlatform;
using Module::Online::SignInStatus;

// A platform whose sign-ins answer as a test says: at once, or never (the test answers later through `pending`).
class ScriptedPlatform : public IGameServicesPlatform {
public:
    // Empty means the platform never answers by itself and parks the callback in pending.
    std::optional<SignInStatus> answer;
    // Set by the tests alone; a scripted success does not change it. It matters when a sign-in is
    // cut off without an answer.
    bool signedIn = false;
    std::string id = "g-77";
    std::string name = "Mira";
    // -1 stands for not asked yet, which lets a test see that the platform was left alone at
    // first.
    std::int64_t calledOnFrame = -1;
    bool calledManually = false;
    SignInCallback pending;

    std::string PlatformName() const override { return "scripted"; }
    std::string UserId() const override { return userId; }
    void SetUserId(std::string value) override { userId = std::move(value); }
    std::string Username() const override { return username; }
    void SetUsername(std::string value) override { username = std::move(value); }
    void Activate() override {}
    void SignIn(SignInCallback callback) override { Start(std::move(callback), false); }
    void SignInManually(SignInCallback callback) override { Start(std::move(callback), true); }
    bool IsSignedIn() const override { return signedIn; }

private:
    void Start(SignInCallback callback, bool manually) {
        calledOnFrame = engine::Time::FrameCount();
        calledManually = manually;
        // Without an answer the id and name stay as they were, since no outcome is known yet.
        if (!answer) {
            pending = std::move(callback);
            return;
        }
        // Cleared before each answer, so a failure after an earlier success leaves no player
        // behind.
        userId.clear();
        username.clear();
        if (*answer == SignInStatus::Success) {
            userId = id;
            username = name;
        }
        // Called last, so that whoever receives the status already finds the matching id and name.
        callback(*answer);
    }
    std::string userId;
    std::string username;
};

class GameServicesManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::StaticState::ResetAll();
        platform = std::make_shared<ScriptedPlatform>();
        // The factory reads the member when it is called, so a test can put another platform there
        // and have the next manager get it.
        GameServicesManager::SetPlatformFactory([this] { return platform; });
    }
    void TearDown() override {
        GameServicesManager::Release();
        // The factory refers to this fixture, so it must not outlive it.
        GameServicesManager::SetPlatformFactory(nullptr);
        EngineTest::TearDown();
    }

    // Runs frames until the sign-in ends; answers how many it took.
    static int FramesUntilDone(engine::Task<SignInStatus>& task) {
        int frames = 0;
        // The cap ends a sign-in that hangs; it is well above the longest wait expected here,
        // 1,802 frames.
        while (!task.IsCompleted() && frames < 10'000) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }

    std::shared_ptr<ScriptedPlatform> platform;
};

// The call returns before the platform is asked, so its frame is still -1 right after it and then
// start + 2.
TEST_F(GameServicesManagerTest, TheSignInWaitsTwoFramesBeforeAskingThePlatform) {
    platform->answer = SignInStatus::Success;
    const std::int64_t start = engine::Time::FrameCount();
    auto task = GameServicesManager::Instance().SignInAsync(false);
    EXPECT_EQ(platform->calledOnFrame, -1);
    FramesUntilDone(task);
    EXPECT_EQ(platform->calledOnFrame - start, 2);
    EXPECT_FALSE(platform->calledManually);
    EXPECT_EQ(task.Result(), SignInStatus::Success);
    EXPECT_EQ(GameServicesManager::Instance().GetUserId(), "g-77");
    EXPECT_EQ(GameServicesManager::Instance().GetUsername(), "Mira");
}

TEST_F(GameServicesManagerTest, TheSignInAnswersWhatThePlatformReports) {
    // Success comes first, so the failure after it has a real id to clear.
    for (const SignInStatus reported : {SignInStatus::Success, SignInStatus::InternalError, SignInStatus::Canceled}) {
        platform->answer = reported;
        auto task = GameServicesManager::Instance().SignInAsync(true);
        FramesUntilDone(task);
        EXPECT_TRUE(platform->calledManually);
        EXPECT_EQ(task.Result(), reported);
        EXPECT_EQ(GameServicesManager::Instance().GetUserId().empty(), reported != SignInStatus::Success)
            << "a cancelled or failed sign-in leaves no id";
    }
}

// A platform that never answers: the wait ends after 15 s of game time, or after 30 s of unscaled time when the game
// is paused; then only whether the platform says signed in counts.
TEST_F(GameServicesManagerTest, ASignInThatNeverAnswersIsCutOff) {
    struct Row {
        float timeScale;
        bool signedIn;
        int frames; // the two frames before asking, then the cut-off, the wait ending in the frame it fires
        SignInStatus expected;
    };
    // With 60 frames to the second, 15 s of game time is 900 frames and 30 s of unscaled time is
    // 1,800. At time scale 0 game time stands still and only the unscaled limit can fire; at 0.5,
    // 15 s of game time take 30 s, so both limits fall on frame 1,800.
    const Row rows[] = {
        {1.0f, false, 2 + 900, SignInStatus::InternalError},
        {1.0f, true, 2 + 900, SignInStatus::Success},
        {0.0f, false, 2 + 1800, SignInStatus::InternalError},
        {0.5f, true, 2 + 1800, SignInStatus::Success},
    };
    for (const Row& row : rows) {
        engine::Time::SetTimeScale(row.timeScale);
        platform->answer.reset();
        platform->signedIn = row.signedIn;
        auto task = GameServicesManager::Instance().SignInAsync(false);
        EXPECT_EQ(FramesUntilDone(task), row.frames) << "time scale " << row.timeScale;
        EXPECT_EQ(task.Result(), row.expected) << "time scale " << row.timeScale;
    }
}

TEST_F(GameServicesManagerTest, AnAnswerInALaterFrameEndsTheWait) {
    platform->answer.reset();
    auto task = GameServicesManager::Instance().SignInAsync(false);
    // 120 frames are past the two-frame wait and far from the cut-off at 902, so the task can only
    // end through the callback.
    RunFrames(120);
    ASSERT_TRUE(platform->pending);
    EXPECT_FALSE(task.IsCompleted());
    // The callback does not finish the task on the spot; the wait notices the answer in the next
    // frame.
    platform->pending(SignInStatus::Canceled);
    EXPECT_EQ(FramesUntilDone(task), 1);
    EXPECT_EQ(task.Result(), SignInStatus::Canceled);
}

TEST_F(GameServicesManagerTest, ReleaseGivesAFreshManagerAndPlatform) {
    platform->answer = SignInStatus::Success;
    auto task = GameServicesManager::Instance().SignInAsync(false);
    FramesUntilDone(task);
    ASSERT_EQ(GameServicesManager::Instance().GetUserId(), "g-77");
    GameServicesManager::Release();
    // The new platform starts without an id, so an empty one shows that the next manager was built
    // anew and did not keep the old platform.
    platform = std::make_shared<ScriptedPlatform>();
    EXPECT_EQ(GameServicesManager::Instance().GetUserId(), "");
    EXPECT_EQ(GameServicesManager::Instance().GetPlatformName(), "scripted");
}

TEST_F(GameServicesManagerTest, WithoutAPlatformNothingIsSignedIn) {
    GameServicesManager::SetPlatformFactory([] { return nullptr; });
    auto task = GameServicesManager::Instance().SignInAsync(false);
    // With no platform there is nothing to wait for: the task is complete before a single frame
    // has run.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), SignInStatus::Canceled);
    EXPECT_FALSE(GameServicesManager::Instance().IsSignedIn());
    EXPECT_EQ(GameServicesManager::Instance().GetUserId(), "");
    EXPECT_EQ(GameServicesManager::Instance().GetPlatformName(), std::nullopt);
    // Starting empty tells a callback that was never called from one that was given false.
    std::optional<bool> given;
    GameServicesManager::Instance().SignIn(true, [&](bool signedIn) { given = signedIn; });
    EXPECT_EQ(given, false);
}

TEST_F(GameServicesManagerTest, TheCallbackFormGetsWhetherTheSignInSucceeded) {
    for (const SignInStatus reported : {SignInStatus::Success, SignInStatus::Canceled}) {
        platform->answer = reported;
        std::optional<bool> given;
        // No frames are run before the check, so unlike SignInAsync this form passes on a
        // platform's immediate answer within the call.
        GameServicesManager::Instance().SignIn(false, [&](bool signedIn) { given = signedIn; });
        EXPECT_EQ(given, reported == SignInStatus::Success);
    }
}

TEST_F(GameServicesManagerTest, OnlyAFailedOrCancelledSignInHasAnErrorText) {
    EXPECT_EQ(GameServicesManager::GetSignInError(SignInStatus::InternalError),
              "Game Services is misconfigured.\nPlease report this issue from Settings/Support");
    EXPECT_EQ(GameServicesManager::GetSignInError(SignInStatus::Canceled), "The sign in was canceled.");
    // The remaining statuses give an empty text, so a caller can take an empty result as nothing
    // to show.
    for (const SignInStatus other : {SignInStatus::Pending, SignInStatus::Success, SignInStatus::Inactive}) {
        EXPECT_EQ(GameServicesManager::GetSignInError(other), "");
    }
}

// No sign-in runs here; the id and name are written straight to the platform and read back through
// the manager.
TEST_F(GameServicesManagerTest, OverrideAuthSetsThePlatformsPlayer) {
    GameServicesManager::Instance().OverrideAuth("g-9", "Ivo");
    EXPECT_EQ(GameServicesManager::Instance().GetUserId(), "g-9");
    EXPECT_EQ(GameServicesManager::Instance().GetUsername(), "Ivo");
}

} // namespace

} // namespace online_tests

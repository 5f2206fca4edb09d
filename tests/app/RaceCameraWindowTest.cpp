/*
 * Checks the race camera by comparing pictures of the same race taken at different moments. The
 * fixture steps a race without a window until a phase or camera state is reached, then takes a
 * window shot and steps on. Two measures judge the pictures: the share of pixels that changed
 * between two shots, and the number of pixels in the car's livery colours. Order matters, as the
 * shots of a test share one running race and each picks up where the last left it.
 */
#include "Backends.h"
#include "GameWindow.h"

#include "CarPixels.h"
#include "FramePixels.h"
#include "WindowShot.h"
#include "cars/controller/CarController.h"

#include "engine/backends/support/XvfbDisplay.h"
#include "engine/resources/Image.h"
#include "presentation/cameras/GameCamera.h"
#include "race/flow/GameManager.h"
#include "support/TempFolder.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using app_test::LiveryPixels;
using CamState = Module::Cameras::GameCamera::CamState;
using Module::Cameras::GameCamera;
using Module::Cars::GameRace;
using Module::Core::Phase;

// A free race as the race command runs it, stepped headless between shots; each shot opens the window on the
// virtual display, draws a few game frames through the scene's camera rig and closes it again.
class RaceCameraWindowTest : public tools_test::FreshGame<> {
protected:
    void SetUp() override {
        REQUIRE_XVFB();
        FreshGame::SetUp();
        InstallNullBackends();
        race = std::make_unique<GameRace>();
        std::string error;
        ASSERT_TRUE(race->Start({}, error)) << error;
    }
    void TearDown() override {
        // The race goes while the base fixture's game still stands; left to the member's
        // destructor, it would outlive the base TearDown.
        race.reset();
        FreshGame::TearDown();
    }

    // False when the game time ran out first.
    bool StepUntil(const std::function<bool()>& reached, float seconds = 300.0f) const {
        // The limit counts game time, not wall time. The condition is tested before the first
        // step, so one that already holds steps nothing, and one that is always false turns the
        // call into a plain wait of the given seconds.
        const float until = race->Time() + seconds;
        while (!reached() && race->Time() < until) {
            race->Step();
        }
        return reached();
    }
    // None also covers a missing rig, so a condition can poll this before the camera exists.
    static CamState Shot() { return GameCamera::Instance() ? GameCamera::Instance()->camState : CamState::None; }

    std::unique_ptr<engine::Image> Screenshot(int frames = 3) const {
        return app_test::WindowShot(folder.Path(), frames);
    }

    testing_support::TempFolder folder;
    std::unique_ptr<GameRace> race;
};

// The free race's car (500001) in its first livery.
int CarPixels(const engine::Image& frame) {
    return LiveryPixels(frame, "AstraWR");
}

// The share of sampled pixels that differ clearly between two frames of the same size.
double Changed(const engine::Image& a, const engine::Image& b) {
    return app_testing::ChangedShare(a, b, app_testing::WholeFrame(a));
}

TEST_F(RaceCameraWindowTest, TheIntroShowsTheGridFromAMarkerThenTheFollowShotTakesOver) {
    ASSERT_TRUE(StepUntil([] { return Shot() == CamState::Intro; }));
    race->Step();
    const std::unique_ptr<engine::Image> intro = Screenshot();
    ASSERT_TRUE(StepUntil([this] { return race->GamePhase() == Phase::START; }));
    StepUntil([] { return false; }, 1.0f);
    const std::unique_ptr<engine::Image> follow = Screenshot();
    ASSERT_TRUE(intro && follow);
    // A quarter of the frame, so the limit below is 1/4000 of the picture: at 1280 x 720, 230400 /
    // 1000 gives 230 pixels.
    const int area = follow->Width() * follow->Height() / 4;
    EXPECT_GT(CarPixels(*follow), area / 1000) << "the follow shot has the car in view";
    EXPECT_GT(Changed(*intro, *follow), 0.2) << "the intro looks from elsewhere";
}

TEST_F(RaceCameraWindowTest, ACrashThrowsTheViewAtTheCarAndItComesBackWithinItsTime) {
    ASSERT_TRUE(StepUntil([this] { return race->GamePhase() == Phase::START; }));
    StepUntil([] { return false; }, 3.0f);
    // One frame instead of the default three keeps each shot close to the moment it has to catch.
    const std::unique_ptr<engine::Image> before = Screenshot(1);
    // Raising the event by hand spares the test a real collision.
    race->DrivingCar(0)->OnCarCrash.Invoke();
    const std::unique_ptr<engine::Image> thrown = Screenshot(1);
    // Half a second past the crash shot's length, so the check doesn't fall on its very end.
    StepUntil([] { return false; }, GameCamera::CrashShotSeconds + 0.5f);
    const std::unique_ptr<engine::Image> back = Screenshot(1);
    ASSERT_TRUE(before && thrown && back);
    EXPECT_GT(Changed(*before, *thrown), 0.2) << "the view is thrown off the chase";
    EXPECT_GT(CarPixels(*thrown), 0) << "it looks at the car";
    // The car has driven on since the first shot, so the two chase views differ as well; only the
    // comparison with the thrown view is meaningful, not a fixed limit.
    EXPECT_LT(Changed(*before, *back), Changed(*before, *thrown)) << "the chase is back";
    EXPECT_GT(CarPixels(*back), before->Width() * before->Height() / 4000);
}

TEST_F(RaceCameraWindowTest, TheFinishShotLooksFromAFinishMarkerUntilTheRewards) {
    ASSERT_TRUE(StepUntil([this] { return race->GamePhase() == Phase::START; }));
    StepUntil([] { return false; }, 3.0f);
    const std::unique_ptr<engine::Image> chase = Screenshot(1);
    ASSERT_TRUE(race->RunToFinish());
    StepUntil([] { return false; }, 1.0f);
    // Read before the screenshot, which runs further game frames.
    EXPECT_EQ(Shot(), CamState::Finish);
    const std::unique_ptr<engine::Image> finish = Screenshot(1);
    ASSERT_TRUE(chase && finish);
    EXPECT_GT(Changed(*chase, *finish), 0.2) << "the finish shot is not the chase";
}

TEST_F(RaceCameraWindowTest, TheTutorialHandOverRaisesTheViewAndEasesBackToTheChase) {
    ASSERT_TRUE(StepUntil([this] { return race->GamePhase() == Phase::START; }));
    StepUntil([] { return false; }, 3.0f);
    const std::unique_ptr<engine::Image> chase = Screenshot(1);
    GameCamera& rig = *GameCamera::Instance();
    // Both phases go straight to the rig with no step between them, so the next shot catches the
    // start of the hand-over.
    rig.OnGamePhaseChanged(Phase::TUTORIAL_CINEMATIC_STARTED);
    rig.OnGamePhaseChanged(Phase::TUTORIAL_CINEMATIC_COMPLETE);
    const std::unique_ptr<engine::Image> handOver = Screenshot(1);
    StepUntil([] { return false; }, 2.5f);
    const std::unique_ptr<engine::Image> eased = Screenshot(1);
    ASSERT_TRUE(chase && handOver && eased);
    EXPECT_GT(Changed(*chase, *handOver), 0.1) << "the hand-over starts from a raised view";
    EXPECT_GT(CarPixels(*handOver), 0);
    EXPECT_GT(CarPixels(*eased), chase->Width() * chase->Height() / 4000) << "the chase has the car again";
}

} // namespace

/*
 * Steps a race without a window until a chosen moment, then photographs it in a window and
 * compares pictures or reads the camera effect's own state. The fixture boots a fresh game on null
 * backends, StartRace and StepUntil move the race by its own clock, and Shot saves a picture of
 * the state the race has reached. A test that needs two races must drop the first, reboot and
 * install the null backends again. Pictures taken at one moment are compared pixel by pixel, and
 * those from different moments by their total sharpness.
 */
#include "Backends.h"
#include "WindowShot.h"

#include "FramePixels.h"
#include "cars/controller/CarController.h"
#include "cars/modules/TurboModule.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/backends/support/Rgb.h"
#include "engine/backends/support/XvfbDisplay.h"
#include "engine/resources/Image.h"
#include "foundation/events/Callbacks.h"
#include "presentation/cameras/GameCamera.h"
#include "presentation/effects/CameraScreenFX.h"
#include "race/flow/GameManager.h"
#include "support/TempFolder.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using app_testing::BrighterPixels;
using app_testing::ChangedShare;
using app_testing::MeanBrightness;
using app_testing::PixelBox;
using app_testing::WholeFrame;
using Module::Cameras::CameraScreenFX;
using Module::Cameras::GameCamera;
using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Core::Phase;

// A free race on a rainy track stepped headless to a moment of the race, then drawn in the window on the virtual
// display; the same race with the screen-effects option off shows the world without drops and dirt.
class ScreenEffectsWindowTest : public tools_test::FreshGame<> {
protected:
    void SetUp() override {
        REQUIRE_XVFB();
        FreshGame::SetUp();
        InstallNullBackends();
    }
    void TearDown() override {
        // The race goes while the game it ran in still stands; left to the member's destructor, it
        // would outlive TearDown.
        race.reset();
        FreshGame::TearDown();
    }

    // Starts the race and steps it to the start; false when the level never starts.
    bool StartRace(const GameRaceSetup& setup, bool screenEffects) {
        // The option is written before the race is built, so a start-up that reads it sees this
        // run's value.
        PlayerDB::Settings().screenFx = screenEffects;
        race = std::make_unique<GameRace>();
        std::string error;
        EXPECT_TRUE(race->Start(setup, error)) << error;
        return StepUntil([this] { return race->GamePhase() == Phase::START; }, 120.0f);
    }
    // Tests the condition before each step, so one that already holds costs no step. The limit
    // counts race time, not wall-clock time, and the final call catches a condition met by the
    // very last step.
    bool StepUntil(const std::function<bool()>& reached, float seconds) const {
        const float until = race->Time() + seconds;
        while (!reached() && race->Time() < until) {
            race->Step();
        }
        return reached();
    }
    // The condition never holds, so the loop ends at the time limit and the false result means
    // nothing here.
    void StepFor(float seconds) const {
        StepUntil([] { return false; }, seconds);
    }
    // The frame two seconds after the start.
    std::unique_ptr<engine::Image> RaceShot(const std::string& track, bool screenEffects) {
        GameRaceSetup setup;
        setup.track = track;
        // EXPECT, because ASSERT needs a function returning void; after a failed start the picture
        // is still taken and the failure stays recorded.
        EXPECT_TRUE(StartRace(setup, screenEffects));
        StepFor(2.0f);
        return Shot();
    }
    std::unique_ptr<engine::Image> Shot() const { return app_test::WindowShot(folder.Path(), 2); }
    // Call it once a race has started, since it dereferences the camera instance and its
    // component.
    static CameraScreenFX& Effects() {
        return *GameCamera::Instance()->GetSceneObject().GetComponent<CameraScreenFX>();
    }

    // Each Shot writes the same file name here, and the picture is in memory before the next one
    // overwrites it.
    testing_support::TempFolder folder;
    std::unique_ptr<GameRace> race;
};

// The speedometer at the bottom centre of the 1280 x 720 frame.
constexpr PixelBox Speedometer{570, 530, 710, 690};

TEST_F(ScreenEffectsWindowTest, RainDropsAndDirtLieLightlyOverTheViewAndUnderTheHud) {
    const std::unique_ptr<engine::Image> wet = RaceShot("MirrowdaleWoods", true);
    race.reset();
    Reboot();
    InstallNullBackends();
    const std::unique_ptr<engine::Image> plain = RaceShot("MirrowdaleWoods", false);
    ASSERT_TRUE(wet && plain);
    const double changed = ChangedShare(*wet, *plain, WholeFrame(*wet));
    // Of the 921600 pixels of a 1280 x 720 frame, these bounds ask for roughly 1840 to 27650
    // changed ones.
    EXPECT_GT(changed, 0.002) << "drops and dirt are on the screen";
    EXPECT_LT(changed, 0.03) << "a few at a time, mostly clear";
    EXPECT_GT(MeanBrightness(*wet), MeanBrightness(*plain) - 3.0) << "drops are light, never a grey veil";
    EXPECT_GT(BrighterPixels(*wet, *plain, WholeFrame(*wet), 40), 200) << "the drops' bright rims";
    EXPECT_LT(ChangedShare(*wet, *plain, Speedometer), 0.01) << "the HUD is drawn over the screen effects";
}

// Sharp edges across the frame: the summed channel steps between neighbouring columns of every fourth row.
double Sharpness(const engine::Image& frame) {
    // The sum isn't divided by the number of pixels, so it compares only frames of the same size.
    double sum = 0.0;
    for (int y = 0; y < frame.Height(); y += 4) {
        for (int x = 1; x < frame.Width(); ++x) {
            const backend_test::Rgb p = backend_test::ToRgb(frame.PixelAt(x, y));
            const backend_test::Rgb q = backend_test::ToRgb(frame.PixelAt(x - 1, y));
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    }
    return sum;
}

TEST_F(ScreenEffectsWindowTest, TheSnowStopsInsideTheTunnelAndFallsAgainPastIt) {
    GameRaceSetup setup;
    setup.track = "FrostvanePass";
    ASSERT_TRUE(StartRace(setup, true));
    std::vector<bool> heard;
    // Records what the trigger passes: false on the way into the tunnel and true on the way out.
    Module::Core::Callbacks::onTunnelTrigger.Add(this, [&heard](bool falls) { heard.push_back(falls); });
    ASSERT_TRUE(StepUntil([&heard] { return !heard.empty(); }, 300.0f)) << "the car reaches the tunnel";
    StepFor(1.0f);
    CameraScreenFX& effects = Effects();
    ASSERT_TRUE(effects.particle3D);
    EXPECT_FALSE(effects.particle3DEnabled);
    EXPECT_FALSE(effects.particle3D->GetSceneObject().ActiveSelf());
    const std::unique_ptr<engine::Image> inside = Shot();
    // The same place with the snow falling, as it would without the tunnel's trigger.
    effects.OnTunnelTrigger(true);
    // The race isn't stepped between the two pictures, so the snow has to be advanced by hand to
    // fill the view.
    effects.particle3D->Play();
    effects.particle3D->Simulate(2.0f);
    const std::unique_ptr<engine::Image> snowing = Shot();
    // Puts the effect back as the tunnel's entry left it, so the checks at the end depend on the
    // real exit. These direct calls add nothing to the recorded triggers.
    effects.OnTunnelTrigger(false);
    ASSERT_TRUE(inside && snowing);
    EXPECT_GT(ChangedShare(*inside, *snowing, WholeFrame(*inside)), 0.005) << "flakes would show in the tunnel";
    ASSERT_TRUE(StepUntil([&heard] { return heard.size() == 2; }, 60.0f)) << "the car leaves the tunnel";
    // The listener refers to the local vector, so it must be gone before that vector is.
    Module::Core::Callbacks::onTunnelTrigger.Remove(this);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(effects.particle3DEnabled);
    EXPECT_TRUE(effects.particle3D->GetSceneObject().ActiveSelf()) << "the snow falls again";
}

TEST_F(ScreenEffectsWindowTest, ATurboBlursTheView) {
    GameRaceSetup setup;
    setup.track = "VellmarRidge";
    // An upgraded car gets the blur overlay.
    setup.carLevel = 1;
    // The screen-effects option is off, yet the blur is still expected.
    ASSERT_TRUE(StartRace(setup, false));
    Module::Cars::CarController& car = *race->DrivingCar(0);
    ASSERT_TRUE(StepUntil([&car] { return car.turbo && car.turbo->IsCharged(); }, 60.0f));
    const std::unique_ptr<engine::Image> before = Shot();
    car.PerformTurbo();
    StepFor(0.5f);
    ASSERT_TRUE(car.IsTurboRunning());
    EXPECT_GT(Effects().turboVal, 0.1f);
    const std::unique_ptr<engine::Image> boosting = Shot();
    ASSERT_TRUE(before && boosting);
    // The car has moved on for half a second, so the pictures can't be matched pixel by pixel; the
    // total of their edges must fall by more than a fifth.
    EXPECT_LT(Sharpness(*boosting), 0.8 * Sharpness(*before)) << "the boost smears the view";
}

} // namespace

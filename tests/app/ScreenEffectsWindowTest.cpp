#include "Backends.h"
#include "WindowShot.h"

#include "FramePixels.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/backends/support/XvfbDisplay.h"
#include "engine/resources/Image.h"
#include "race/flow/GameManager.h"
#include "support/TempFolder.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using app_testing::BrighterPixels;
using app_testing::ChangedShare;
using app_testing::MeanBrightness;
using app_testing::PixelBox;
using app_testing::WholeFrame;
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

    // The frame two seconds after the start.
    std::unique_ptr<engine::Image> RaceShot(const std::string& track, bool screenEffects) {
        PlayerDB::Settings().screenFx = screenEffects;
        GameRace race;
        GameRaceSetup setup;
        setup.track = track;
        std::string error;
        EXPECT_TRUE(race.Start(setup, error)) << error;
        const float until = race.Time() + 120.0f;
        while (race.GamePhase() != Phase::START && race.Time() < until) {
            race.Step();
        }
        EXPECT_EQ(race.GamePhase(), Phase::START);
        const float started = race.Time();
        while (race.Time() < started + 2.0f) {
            race.Step();
        }
        return app_test::WindowShot(folder.Path(), 2);
    }

    testing_support::TempFolder folder;
};

// The speedometer at the bottom centre of the 1280 x 720 frame.
constexpr PixelBox Speedometer{570, 530, 710, 690};

TEST_F(ScreenEffectsWindowTest, RainDropsAndDirtLieLightlyOverTheViewAndUnderTheHud) {
    const std::unique_ptr<engine::Image> wet = RaceShot("MirrowdaleWoods", true);
    Reboot();
    InstallNullBackends();
    const std::unique_ptr<engine::Image> plain = RaceShot("MirrowdaleWoods", false);
    ASSERT_TRUE(wet && plain);
    const double changed = ChangedShare(*wet, *plain, WholeFrame(*wet));
    EXPECT_GT(changed, 0.002) << "drops and dirt are on the screen";
    EXPECT_LT(changed, 0.03) << "a few at a time, mostly clear";
    EXPECT_GT(MeanBrightness(*wet), MeanBrightness(*plain) - 3.0) << "drops are light, never a grey veil";
    EXPECT_GT(BrighterPixels(*wet, *plain, WholeFrame(*wet), 40), 200) << "the drops' bright rims";
    EXPECT_LT(ChangedShare(*wet, *plain, Speedometer), 0.01) << "the HUD is drawn over the screen effects";
}

} // namespace

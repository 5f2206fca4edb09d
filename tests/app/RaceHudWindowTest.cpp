#include "Backends.h"
#include "FramePixels.h"
#include "WindowShot.h"
#include "WindowShots.h"

#include "cars/controller/CarController.h"
#include "cars/modules/DriftModule.h"
#include "engine/backends/support/Rgb.h"
#include "engine/backends/support/XvfbDisplay.h"
#include "engine/core/Transform.h"
#include "engine/resources/Image.h"
#include "hud/ingame/Counter.h"
#include "hud/ingame/IngameMenu.h"
#include "hud/ingame/Speedometer.h"
#include "hud/ingame/UIRival.h"
#include "hud/ingame/modes/Championship_IngameMenu.h"
#include "hud/ingame/modes/Drift_IngameMenu.h"
#include "hud/ingame/modes/Rallycross_IngameMenu.h"
#include "race/flow/GameManager.h"
#include "race/track/DriftSegments.h"
#include "support/TempFolder.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using backend_test::Rgb;
using backend_test::ToRgb;
using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Cars::RaceTypeKind;
using Module::Core::Phase;
using Module::UI::Counter;
using Module::UI::IngameMenu;

// A free championship race stepped headless to the moment of each shot; a shot opens the window on the virtual
// display and draws a few game frames.
class RaceHudWindowTest : public tools_test::FreshGame<> {
protected:
    void SetUp() override {
        REQUIRE_XVFB();
        FreshGame::SetUp();
        InstallNullBackends();
    }
    void Start(const GameRaceSetup& setup) {
        std::string error;
        ASSERT_TRUE(race.Start(setup, error)) << error;
    }
    void StepUntilTheHudShows() {
        ASSERT_TRUE(StepUntil([this] { return race.GamePhase() == Phase::START; }));
        ASSERT_TRUE(StepUntil([] { return IngameMenu::Instance() && IngameMenu::Instance()->HudAlpha() == 1.0f; }));
    }
    // Two shots in a row, the second with the objects hidden: where they stand, the frames differ.
    void ExpectDrawn(const std::vector<const engine::Component*>& parts, const char* what) {
        const std::unique_ptr<engine::Image> shown = Shot();
        for (const engine::Component* part : parts) {
            part->GetSceneObject().SetActive(false);
        }
        const std::unique_ptr<engine::Image> hidden = Shot();
        for (const engine::Component* part : parts) {
            part->GetSceneObject().SetActive(true);
        }
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(hidden, nullptr);
        for (const engine::Component* part : parts) {
            const engine::Vector2 at = app_testing::OnScreen(*part, shown->Height());
            EXPECT_GT(app_testing::Difference(*shown, *hidden, at), 12.0f) << what << " at " << at.x << "," << at.y;
        }
    }

    bool StepUntil(const std::function<bool()>& reached, float seconds = 120.0f) {
        const float until = race.Time() + seconds;
        while (!reached() && race.Time() < until) {
            race.Step();
        }
        return reached();
    }
    std::unique_ptr<engine::Image> Shot() const { return app_test::WindowShot(folder.Path(), 2); }
    static bool NumberShown(const char* name) {
        const Counter* counter = Counter::current.Get();
        const engine::Transform* number = counter ? counter->GetTransform().Find(name) : nullptr;
        return number != nullptr && number->GetSceneObject().ActiveSelf();
    }

    testing_support::TempFolder folder;
    GameRace race;
};

// Pixels about white within the rectangle of the picture (rows from its top).
int WhitePixels(const engine::Image& frame, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Rgb pixel = ToRgb(frame.PixelAt(x, app_testing::RowFromTop(frame, y)));
            count += pixel.r > 190 && pixel.g > 190 && pixel.b > 170 ? 1 : 0;
        }
    }
    return count;
}

// The mean of the channels over a square of the frame around a point.
float Brightness(const engine::Image& frame, int x, int y) {
    constexpr int Half = 12;
    float sum = 0.0f;
    for (int row = y - Half; row < y + Half; ++row) {
        for (int column = x - Half; column < x + Half; ++column) {
            const Rgb pixel = ToRgb(frame.PixelAt(column, app_testing::RowFromTop(frame, row)));
            sum += static_cast<float>(pixel.r + pixel.g + pixel.b) / 3.0f;
        }
    }
    return sum / (4.0f * Half * Half);
}

// The steering arrows at (-800, -320) and (800, -320) and the pause button at (896, 464) of the race scene's
// 1180-unit root, in the 1280 x 720 window's pixels from the top-left.
constexpr std::pair<int, int> ButtonCentres[] = {{152, 555}, {1128, 555}, {1187, 77}};

TEST_F(RaceHudWindowTest, TheCountdownShowsItsNumberThenTheHudShowsTheSchemesButtonsAtTheirPlaces) {
    Start({});
    ASSERT_TRUE(StepUntil([] { return NumberShown("2"); }));
    const std::unique_ptr<engine::Image> counting = Shot();
    ASSERT_TRUE(StepUntil([this] { return race.GamePhase() == Phase::START; }));
    ASSERT_TRUE(StepUntil([] { return IngameMenu::Instance() && IngameMenu::Instance()->HudAlpha() == 1.0f; }));
    const std::unique_ptr<engine::Image> racing = Shot();
    ASSERT_NE(counting, nullptr);
    ASSERT_NE(racing, nullptr);
    // The number above the car, at the centre of the upper half.
    EXPECT_GT(WhitePixels(*counting, 580, 170, 700, 310), 400) << "a countdown number";
    EXPECT_LT(WhitePixels(*racing, 580, 170, 700, 310), 50) << "the count has gone";
    // The buttons' light pictures, at the layout's opacity, over the road and the verge.
    for (const auto& [x, y] : ButtonCentres) {
        EXPECT_GT(Brightness(*racing, x, y), Brightness(*counting, x, y) + 40.0f) << x << "," << y;
    }
}

// The pointer of a rival behind the player and off the screen, once it has faded in; null while none shows.
const engine::UIRect* RivalPointerShown() {
    for (const Module::UI::UIRival* rival : engine::SceneObject::FindObjectsOfType<Module::UI::UIRival>()) {
        const engine::UIRect* pointer = rival->pointerWidget.Get();
        if (pointer && pointer->GetSceneObject().ActiveInHierarchy() && pointer->Alpha() > 0.9f) {
            return pointer;
        }
    }
    return nullptr;
}

TEST_F(RaceHudWindowTest, TheNeedleTurnsWithTheSpeedAndTheRaceTimeShows) {
    Start({});
    ASSERT_TRUE(StepUntil([] { return NumberShown("1"); }));
    const Module::UI::Speedometer* speedometer = engine::SceneObject::FindObjectOfType<Module::UI::Speedometer>(true);
    ASSERT_NE(speedometer, nullptr);
    ASSERT_TRUE(speedometer->dial);
    const std::unique_ptr<engine::Image> atRest = Shot();
    StepUntilTheHudShows();
    ASSERT_TRUE(StepUntil([this] { return race.State(0).velocity.Magnitude() > 20.0f; }, 30.0f));
    const std::unique_ptr<engine::Image> atSpeed = Shot();
    ASSERT_NE(atRest, nullptr);
    ASSERT_NE(atSpeed, nullptr);
    // The needle swings across the dial's upper half and the digits below change.
    const engine::Vector2 dial = app_testing::OnScreen(*speedometer->dial, 720);
    EXPECT_GT(app_testing::Difference(*atRest, *atSpeed, dial, 50), 6.0f) << "the needle and the digits at speed";

    const auto* panel = engine::SceneObject::FindObjectOfType<Module::UI::Championship_IngameMenu>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->totalTime);
    ExpectDrawn({panel->totalTime.Get()}, "the race time");
}

TEST_F(RaceHudWindowTest, TheDriftPanelDrawsItsFiveBars) {
    GameRaceSetup setup;
    setup.type = RaceTypeKind::Drift;
    setup.track = "TarnwickDocks";
    setup.carId = 600002;
    Start(setup);
    StepUntilTheHudShows();
    auto* panel = engine::SceneObject::FindObjectOfType<Module::UI::Drift_IngameMenu>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->bars.size(), 5u);
    // In the first drift zone, a drift (as its start tells the panel) worth the zone's whole target lights every
    // bar, one a slow update.
    ASSERT_TRUE(StepUntil([] { return Module::Core::DriftSegments::targetPts > 0; }, 60.0f));
    panel->OnDriftStart();
    race.DrivingCar(0)->drift->Points = Module::Core::DriftSegments::targetPts;
    for (const float until = race.Time() + 2.0f; race.Time() < until;) {
        race.Step();
    }
    std::vector<const engine::Component*> bars;
    for (const auto& bar : panel->bars) {
        ASSERT_TRUE(bar);
        bars.push_back(bar.Get());
    }
    ExpectDrawn(bars, "a drift bar");
}

TEST_F(RaceHudWindowTest, TheRallycrossPanelDrawsItsLabelsAndJokerStateAndARivalBehindGetsAPointer) {
    GameRaceSetup setup;
    setup.type = RaceTypeKind::Rallycross;
    setup.track = "DuskholmRallycross";
    setup.rivalCarIds = {10001, 700001, 800001, 30001, 600001};
    Start(setup);
    StepUntilTheHudShows();
    const auto* panel = engine::SceneObject::FindObjectOfType<Module::UI::Rallycross_IngameMenu>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->jokerLapState);
    ASSERT_TRUE(panel->laps);
    ASSERT_TRUE(panel->position);
    ExpectDrawn({panel->laps.Get(), panel->position.Get(), panel->jokerLapState.Get()}, "lap, position and joker");
    // A rival falling behind, out of the view, gets a pointer along the bottom edge.
    ASSERT_TRUE(StepUntil([] { return RivalPointerShown() != nullptr; }, 60.0f));
    ExpectDrawn({RivalPointerShown()}, "the pointer of a rival behind");
}

} // namespace

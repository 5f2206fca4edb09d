#include "Backends.h"
#include "WindowShot.h"

#include "engine/backends/support/Rgb.h"
#include "engine/backends/support/XvfbDisplay.h"
#include "engine/core/Transform.h"
#include "engine/resources/Image.h"
#include "hud/ingame/Counter.h"
#include "hud/ingame/IngameMenu.h"
#include "race/flow/GameManager.h"
#include "support/TempFolder.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using backend_test::Rgb;
using backend_test::ToRgb;
using Module::Cars::GameRace;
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
        std::string error;
        ASSERT_TRUE(race.Start({}, error)) << error;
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

// The frame's row of a row counted from the picture's top: the sky, bluer than the ground, tells which way the frame
// was read back.
int RowFromTop(const engine::Image& frame, int row) {
    const Rgb first = ToRgb(frame.PixelAt(frame.Width() / 2, 2));
    return first.b > first.r ? row : frame.Height() - 1 - row;
}

// Pixels about white within the rectangle of the picture (rows from its top).
int WhitePixels(const engine::Image& frame, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Rgb pixel = ToRgb(frame.PixelAt(x, RowFromTop(frame, y)));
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
            const Rgb pixel = ToRgb(frame.PixelAt(column, RowFromTop(frame, row)));
            sum += static_cast<float>(pixel.r + pixel.g + pixel.b) / 3.0f;
        }
    }
    return sum / (4.0f * Half * Half);
}

// The steering arrows at (-800, -320) and (800, -320) and the pause button at (896, 464) of the race scene's
// 1180-unit root, in the 1280 x 720 window's pixels from the top-left.
constexpr std::pair<int, int> ButtonCentres[] = {{152, 555}, {1128, 555}, {1187, 77}};

TEST_F(RaceHudWindowTest, TheCountdownShowsItsNumberThenTheHudShowsTheSchemesButtonsAtTheirPlaces) {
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

} // namespace

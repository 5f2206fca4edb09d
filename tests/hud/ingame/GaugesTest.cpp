/*
 * Checks the race's gauges: the speedometer's needle and number, the colours and damage flash of
 * the car's condition, the manual start's needle with its judgement, and the badge that shows a
 * bonus. The needle and judgement rules are static functions, tested with plain numbers and no
 * scene. The condition and the badge animate, so their tests build small scene objects on the
 * button fixture's panel and sample colour, alpha and flags while time runs. Those samples are
 * placed by the widgets' own duration constants, just before or after a change.
 */
#include "cars/modules/IComboLabel.h"
#include "cars/modules/IUIComboModule.h"
#include "engine/core/SceneObject.h"
#include "engine/time/GameFrame.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIPanel.h"
#include "hud/ingame/Speedometer.h"
#include "hud/ingame/UICarCondition.h"
#include "hud/ingame/UIEvent.h"
#include "hud/ingame/UIManualRev.h"
#include "ui/widgets/ButtonFixture.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Module::Core::Atmosphere;
using Module::Core::ManualRevStatus;
using Module::UI::Speedometer;
using Module::UI::UICarCondition;
using Module::UI::UIEvent;
using Module::UI::UIManualRev;

// A rate of revolutions, where 1 is the limit, and the needle's angle in degrees for it.
struct NeedleCase {
    float rate;
    float angle;
};

class NeedleTest : public testing::TestWithParam<NeedleCase> {};

TEST_P(NeedleTest, TheNeedleFollowsTheRevolutionsUpToTheLimit) {
    EXPECT_FLOAT_EQ(Speedometer::TargetAngle(GetParam().rate, false), GetParam().angle);
}

INSTANTIATE_TEST_SUITE_P(Rates, NeedleTest,
                         testing::Values(NeedleCase{0.0f, 110.0f}, NeedleCase{0.5f, 21.0f}, NeedleCase{1.0f, -68.0f},
                                         NeedleCase{1.3f, -68.0f}, NeedleCase{-0.2f, 110.0f}));

TEST(SpeedometerTest, ABoostSwingsPastTheTopSlowlyAndComesBackQuickly) {
    // A boost has its own target in place of the 21 degrees that a rate of 0.5 gives.
    EXPECT_FLOAT_EQ(Speedometer::TargetAngle(0.5f, true), 280.0f);
    // From rest toward 280 the shorter way is up through 180: 170 degrees, a tenth of a second at k 3.
    const float swung = Speedometer::StepAngle(110.0f, 280.0f, Speedometer::BoostSpeed, 0.1f);
    // Speed 3 times 0.1 s covers 0.3 of the way: 110 + 51 = 161 degrees.
    EXPECT_NEAR(swung, 110.0f + 170.0f * 0.3f, 1e-3f);
    // Back from 280 to -68 (292): the short way is 12 degrees on, and k 15 covers it within a fifteenth.
    const float back = Speedometer::StepAngle(280.0f, -68.0f, Speedometer::RevSpeed, 1.0f / 15.0f);
    // Speed 15 times a fifteenth of a second is 1, the whole gap. The result keeps counting upward
    // to 292 and is not wrapped back to -68, so compare such angles modulo 360.
    EXPECT_NEAR(back, 292.0f, 1e-3f);
}

TEST(SpeedometerTest, TheSpeedIsShownInWholeKilometresPerHourRoundedHalfToEven) {
    EXPECT_EQ(Speedometer::ShownSpeed(10.0f, 1.0f), 36);
    // 10 x 1.1 x 3.6 is 39.6, which rounds up to 40.
    EXPECT_EQ(Speedometer::ShownSpeed(10.0f, 1.1f), 40);
    // 0.3125 x 4 x 3.6 is 4.5, which goes to the even 4.
    EXPECT_EQ(Speedometer::ShownSpeed(0.3125f, 4.0f), 4);
    EXPECT_EQ(Speedometer::ShownSpeed(0.0f, 1.0f), 0);
}

class ConditionTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        engine::SceneObject& object = AddChild(panel->GetSceneObject(), "Condition");
        condition = &object.AddComponent<UICarCondition>();
        part = &AddChild(object, "Part").AddComponent<UIOstrelSprite>();
    }
    UICarCondition* condition = nullptr;
    UIOstrelSprite* part = nullptr;
};

TEST_F(ConditionTest, APartTakesItsBandsColourABlendNearTheEndAndBlinksBelowIt) {
    const std::vector<engine::Color>& colours = condition->colors;
    // An assertion and not an expectation, because colours 0, 3 and 4 are indexed below.
    ASSERT_EQ(colours.size(), 5u);
    condition->DoColor(*part, 1.0f);
    EXPECT_EQ(part->GetColor(), colours[0]);
    // 0.3: a fixed blend of the last two colours.
    condition->DoColor(*part, 0.3f);
    // 1 - 0.05 / 0.13 is about 0.615, so the blend lies nearer the last colour than the one before
    // it.
    const engine::Color blend = engine::Color::Lerp(colours[3], colours[4], 1.0f - 0.05f / 0.13f);
    EXPECT_NEAR(part->GetColor().r, blend.r, 1e-4f);
    EXPECT_NEAR(part->GetColor().g, blend.g, 1e-4f);
    // The blend is set at once and stays still; a running tween would mean the blinking had begun
    // too early.
    EXPECT_FALSE(engine::Tweens::IsTweening(*part));
    // 0.2: it blinks between the last two, starting from the last.
    condition->DoColor(*part, 0.2f);
    EXPECT_EQ(part->GetColor(), colours[4]);
    EXPECT_TRUE(engine::Tweens::IsTweening(*part));
    // One BlinkSeconds takes the part from the last colour to the one before it, and the next
    // brings it back. Time moves in whole frames, so the colours are met only to within 0.05.
    Wait(UICarCondition::BlinkSeconds);
    EXPECT_NEAR(part->GetColor().g, colours[3].g, 0.05f);
    Wait(UICarCondition::BlinkSeconds);
    EXPECT_NEAR(part->GetColor().g, colours[4].g, 0.05f);
}

TEST_F(ConditionTest, ASecondHitRestartsTheFlashWhichEndsAtTheWidgetsOwnAlpha) {
    auto& widget = condition->GetSceneObject().AddComponent<engine::UIPanel>();
    condition->selfSprite = &widget;
    condition->OnCarDamage();
    // Near the end of the first flash the alpha is low, so the higher value after the second hit
    // has to come from a new start.
    Wait(UICarCondition::FlashSeconds * 0.9f);
    EXPECT_LT(widget.Alpha(), 0.4f);
    condition->OnCarDamage();
    Wait(UICarCondition::FlashSeconds * 0.5f);
    EXPECT_GT(widget.Alpha(), 0.4f) << "restarted from full alpha";
    // Lets the second flash run out. The widget must come back to full alpha and not stay at the
    // faded end.
    Wait(UICarCondition::FlashSeconds * 2.0f);
    EXPECT_FLOAT_EQ(widget.Alpha(), 1.0f);
}

// Holds the gas for some seconds, then lets go; the angle the needle ends at.
float Sweep(float holdSeconds, float releaseSeconds) {
    constexpr float Frame = engine::GameFrame::Seconds();
    // The gauge does not start from a press of zero: this starting value stands at 43 degrees, as
    // the test below checks.
    float press = UIManualRev::StartPressTime;
    // A time of zero skips its loop, so Sweep(0, 2) is a gas pedal never pressed and Sweep(1, 0)
    // one still held when judged.
    for (float t = 0.0f; t < holdSeconds; t += Frame) {
        press = UIManualRev::Advance(press, true, Frame);
    }
    for (float t = 0.0f; t < releaseSeconds; t += Frame) {
        press = UIManualRev::Advance(press, false, Frame);
    }
    return UIManualRev::Angle(press);
}

TEST(ManualRevTest, ARainyLevelTwoStartIsJudgedByWhereTheNeedleStands) {
    const UIManualRev gauge;
    const UIManualRev::Zone& rainy = gauge.ZoneOf(Atmosphere::Rainy);
    // The angle falls as the revolutions rise, so the zone runs from -22 up to 20.5 degrees, and a
    // needle below it has too many revolutions while one above it has too few.
    const float low = rainy.position;
    const float high = rainy.max[2];
    EXPECT_FLOAT_EQ(low, -22.0f);
    EXPECT_FLOAT_EQ(high, 20.5f);
    EXPECT_FLOAT_EQ(UIManualRev::Angle(UIManualRev::StartPressTime), 43.0f);
    // Released at 0: a success.
    EXPECT_EQ(UIManualRev::Judge(0.0f, low, high), ManualRevStatus::Success);
    // Held to the end of the sweep (it stops within a frame past it): too many revolutions.
    EXPECT_LE(Sweep(1.0f, 0.0f), -80.0f);
    // The whole sweep from 125 to -80 is 205 degrees, so one frame at a sixtieth of a second moves
    // the needle at most 205 x RiseRate / 60 past the end.
    EXPECT_GT(Sweep(1.0f, 0.0f), -80.0f - 205.0f * UIManualRev::RiseRate / 60.0f);
    EXPECT_EQ(UIManualRev::Judge(Sweep(1.0f, 0.0f), low, high), ManualRevStatus::HighRPM);
    // Never pressed: the needle falls back toward 125, too few.
    EXPECT_GT(Sweep(0.0f, 2.0f), 43.0f);
    EXPECT_EQ(UIManualRev::Judge(Sweep(0.0f, 2.0f), low, high), ManualRevStatus::LowRPM);
    // A short blip into the zone and let go there.
    EXPECT_EQ(UIManualRev::Judge(Sweep(0.25f, 0.0f), low, high), ManualRevStatus::Success);
}

TEST(ManualRevTest, EveryCarLevelHasAZoneFillAsWideAsItsZone) {
    const UIManualRev gauge;
    // Both lists are indexed by car level and must stay equally long; a level added to one needs
    // its entry in the other.
    ASSERT_EQ(gauge.zoneFill.size(), gauge.rainy.max.size());
    EXPECT_FLOAT_EQ(gauge.zoneFill[3], 0.189f);
    // A fill is a share of the full circle: 0.189 x 360 is 68.04 degrees, the width of that
    // level's zone.
    EXPECT_NEAR(gauge.zoneFill[3] * 360.0f, 68.0f, 0.1f);
    EXPECT_EQ(gauge.ZoneOf(Atmosphere::Snowy).position, 25.0f);
    EXPECT_EQ(gauge.ZoneOf(Atmosphere::Sunny).max[0], -41.0f);
}

// A bonus module whose value the test sets.
class CountingModule : public Module::Cars::IUIComboModule {
public:
    void ToString(Module::Cars::IComboLabel& label) override { label.SetText(points); }
    int points = 0;
};

// A badge on an object with a panel and a label child called Value. None of the badge's fields is
// set by hand, so it has to find both itself; it is added last and given a frame before the tests
// begin.
class BadgeTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        engine::SceneObject& object = AddChild(panel->GetSceneObject(), "Badge");
        widget = &object.AddComponent<engine::UIPanel>();
        value = &AddChild(object, "Value").AddComponent<UIOstrelLabel>();
        badge = &object.AddComponent<UIEvent>();
        RunFrames(1);
    }
    engine::UIPanel* widget = nullptr;
    UIOstrelLabel* value = nullptr;
    UIEvent* badge = nullptr;
    // Points set after Initialize still reach the label, so the badge works on this very object,
    // which must live as long as the badge uses it.
    CountingModule module;
};

TEST_F(BadgeTest, AnUnboundBadgeNeverShows) {
    // Without Initialize there is no module to show, so Show must leave the badge inactive.
    badge->Show();
    RunFrames(30);
    EXPECT_FALSE(badge->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(badge->active);
}

TEST_F(BadgeTest, ADriftEndingExcellentShowsItHalfASecondThenFades) {
    badge->Initialize(module);
    badge->Show();
    Wait(UIEvent::ShowSeconds + 0.05f);
    EXPECT_TRUE(badge->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
    module.points = 120;
    // Asks the module to write its value into the label, which turns 120 points into the text 120.
    badge->Val2String();
    EXPECT_EQ(value->Text(), "120");
    badge->Close("EXCELLENT");
    EXPECT_EQ(value->Text(), "EXCELLENT");
    Wait(UIEvent::LastValueSeconds - 0.05f);
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
    EXPECT_TRUE(badge->active);
    // 0.05 s of the hold are left, so this wait ends 0.05 s past half of the fade. The badge stops
    // being active when the fade starts, not when it is over.
    Wait(0.1f + UIEvent::HideSeconds * 0.5f);
    EXPECT_FALSE(badge->active);
    EXPECT_LT(widget->Alpha(), 1.0f);
    Wait(UIEvent::HideSeconds);
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.0f);
}

TEST_F(BadgeTest, ADriftRestartingWhileTheLastValueShowsKeepsTheBadgeUntilThePendingHide) {
    badge->Initialize(module);
    badge->Show();
    Wait(UIEvent::ShowSeconds);
    badge->Close("PERFECT");
    Wait(0.2f);
    // Show marks the badge as running again but neither starts a new entry nor cancels the hide
    // that Close has scheduled.
    badge->Show();
    EXPECT_TRUE(badge->running);
    EXPECT_TRUE(badge->active) << "no new entry";
    // Together with the 0.2 s above this passes the end of the hold counted from Close, so the
    // hide has begun although the badge was shown again.
    Wait(UIEvent::LastValueSeconds);
    EXPECT_FALSE(badge->active) << "the pending hide still runs";
    Wait(UIEvent::HideSeconds + 0.05f);
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.0f);
    // The next start shows it again.
    badge->Show();
    Wait(UIEvent::ShowSeconds + 0.05f);
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
}

} // namespace

/*
 * Checks the rules behind the in-race markers: the pointer to a rival, the name tag that shrinks
 * with distance, the split of a drift target over bars, and the sliding turn sign. The first three
 * are pure functions and constants, compared with worked numbers. The sign needs a real widget, so
 * its test builds one, plays it twice and samples position and alpha between its slide, hold and
 * fade.
 */
#include "engine/core/SceneObject.h"
#include "engine/ui/UIPanel.h"
#include "hud/ingame/UIFollowTarget.h"
#include "hud/ingame/UIRival.h"
#include "hud/ingame/modes/Drift_IngameMenu.h"
#include "hud/ingame/modes/SignObj.h"
#include "ui/widgets/ButtonFixture.h"

#include <gtest/gtest.h>

namespace {

using Module::UI::Drift_IngameMenu;
using Module::UI::UIFollowTarget;
using Module::UI::UIRival;

// A negative d is a rival behind by that many metres; a positive one is ahead.
struct BehindCase {
    float d;
    float alpha;
    int shown;
};

class RivalBehindTest : public testing::TestWithParam<BehindCase> {};

TEST_P(RivalBehindTest, ThePointerFadesInBetweenOneAndFiveMetresBehindAndShowsTheDistance) {
    // The alpha is the distance behind less 1, over 4, kept between 0 and 1: 3 m gives 2 / 4 =
    // 0.5.
    EXPECT_NEAR(UIRival::PointerAlpha(GetParam().d), GetParam().alpha, 1e-5f);
    // The number shown is 0.6 of the distance, rounded: 3 m gives 1.8 and shows 2, 1 m gives 0.6
    // and shows 1.
    EXPECT_EQ(UIRival::ShownDistance(GetParam().d), GetParam().shown);
}

// 6 m behind shows 4: round-half-even of 3.6.
INSTANTIATE_TEST_SUITE_P(Distances, RivalBehindTest,
                         testing::Values(BehindCase{-3.0f, 0.5f, 2}, BehindCase{-6.0f, 1.0f, 4},
                                         BehindCase{-1.0f, 0.0f, 1}, BehindCase{-5.0f, 1.0f, 3}));

TEST(FollowTargetTest, ANameTagShrinksWithTheDistanceUpToItsFarthest) {
    EXPECT_NEAR(UIFollowTarget::ScaleAt(100.0f), 1.1f - 0.45f * 100.0f / 220.0f, 1e-5f);
    EXPECT_NEAR(UIFollowTarget::ScaleAt(100.0f), 0.895f, 1e-3f);
    // Past 220 m the scale stops at 1.1 - 0.45 = 0.65.
    EXPECT_FLOAT_EQ(UIFollowTarget::ScaleAt(900.0f), 0.65f);
    // 2 m and 40 m from the camera are outside the shown range.
    EXPECT_LT(2.0f * 2.0f, UIFollowTarget::NearSqr);
    // The limits are squared distances, so metres have to be squared before they are compared with
    // them.
    EXPECT_GT(40.0f * 40.0f, UIFollowTarget::FarSqr);
}

TEST(DriftPanelTest, ATargetIsSplitOverTheBarsWithoutWrappingLargeTargets) {
    EXPECT_EQ(Drift_IngameMenu::PointsPerBar(1000, 5), 200);
    EXPECT_EQ(Drift_IngameMenu::PointsPerBar(0, 5), 0);
    // 100000 does not fit in 16 bits; cut down to them it would be 34464, giving 6892 a bar.
    EXPECT_EQ(Drift_IngameMenu::PointsPerBar(100000, 5), 20000);
    // No bars gives 0 and no division by zero.
    EXPECT_EQ(Drift_IngameMenu::PointsPerBar(1000, 0), 0);
}

TEST(RivalAheadTest, ARivalAheadShowsNoDistance) {
    EXPECT_EQ(UIRival::ShownDistance(4.0f), 0);
    EXPECT_EQ(UIRival::ShownDistance(0.5f), 0);
}

using SignTest = ButtonFixture;

TEST_F(SignTest, ASignSlidesInFromItsOuterSideAndLetsTheNextStartHalfWayThrough) {
    using Module::UI::SignObj;
    engine::SceneObject& board = AddChild(panel->GetSceneObject(), "Sign");
    // This is the sign's resting place: the slide begins to the right of 200 and must end there.
    board.GetTransform().SetLocalPosition({200.0f, 0.0f, 0.0f});
    auto& widget = board.AddComponent<engine::UIPanel>();
    SignObj sign;
    EXPECT_EQ(sign.Play(), 0.0f) << "no widget, no sign";
    sign.ui = &widget;
    sign.isLeft = true;
    // The value returned is the time after which the next sign may start, while this one is still
    // playing.
    EXPECT_FLOAT_EQ(sign.Play(), 0.575f);
    RunFrames(1);
    EXPECT_GT(board.GetTransform().LocalPosition().x, 200.0f) << "a left sign comes in from its right";
    Wait(SignObj::SlideSeconds);
    EXPECT_NEAR(board.GetTransform().LocalPosition().x, 200.0f, 0.5f);
    EXPECT_FLOAT_EQ(widget.Alpha(), 1.0f);
    Wait(SignObj::HoldSeconds + SignObj::FadeOutSeconds);
    EXPECT_FLOAT_EQ(widget.Alpha(), 0.0f);
    // Played again, the kept sequence shows it once more.
    sign.Play();
    Wait(SignObj::SlideSeconds);
    EXPECT_FLOAT_EQ(widget.Alpha(), 1.0f);
}

} // namespace

/*
 * Starts tweens on freshly made widgets, plays a set stretch of time and compares the widget with
 * the value the tween should have reached. The cases cover where a tween takes its start value,
 * whether it heeds the time scale, which object it is registered under and what a null widget
 * does. The last test leaves tweens aside and checks how a sprite is sized from its atlas entry.
 */
#include "ui/widgets/WidgetTweenExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Image.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UITexture.h"
#include "support/EngineTest.h"
#include "ui/localization/Utils.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/WidgetUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class WidgetTweenExtensionsTest : public testing_support::EngineTest {
protected:
    // The expected values rely on a new texture being white, opaque and at the origin: half way to
    // 0, alpha and red read 0.5.
    engine::UITexture& Widget() { return engine::SceneObject::Create("Widget").AddComponent<engine::UITexture>(); }
    static void Play(float seconds) { RunSeconds(seconds); }
};

TEST_F(WidgetTweenExtensionsTest, TweensAreHalfWayAtHalfTimeAndAtTheirEndWhenComplete) {
    engine::UITexture& faded = Widget();
    engine::UITexture& tinted = Widget();
    bool completed = false;
    WidgetTweenExtensions::DOFade(faded, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    // Linear is asked for so that half the time gives exactly half of 100; the fade and the colour
    // must be half way at that time without it.
    WidgetTweenExtensions::DOLocalMoveX(faded, 100.0f, 1.0f).SetEase(engine::Ease::Linear);
    WidgetTweenExtensions::DOColor(tinted, engine::Color{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f);
    Play(0.5f);
    EXPECT_NEAR(faded.Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(faded.GetTransform().LocalPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(tinted.GetColor().r, 0.5f, 1e-4f);
    EXPECT_FALSE(completed);
    Play(0.5f);
    // Compared exactly, unlike the half-way values, because a finished tween must land on its end
    // value with no rounding left over.
    EXPECT_EQ(faded.Alpha(), 0.0f);
    EXPECT_EQ(faded.GetTransform().LocalPosition().x, 100.0f);
    EXPECT_EQ(tinted.GetColor().r, 0.0f);
    EXPECT_TRUE(completed);
}

TEST_F(WidgetTweenExtensionsTest, AFadeStartsFromTheAlphaAtItsCreation) {
    engine::UITexture& widget = Widget();
    widget.SetAlpha(1.0f);
    WidgetTweenExtensions::DOFade(widget, 0.0f, 1.0f).SetDelay(0.5f);
    // Changes the alpha during the delay. At 0.55 s the fade is 0.05 s old, so from 1.0 it has
    // fallen to no less than about 0.95, within the 0.06 allowed; a start from 0.2 would be far
    // outside.
    widget.SetAlpha(0.2f);
    Play(0.55f);
    EXPECT_NEAR(widget.Alpha(), 1.0f, 0.06f) << "the fade began at the alpha it was made with";
}

TEST_F(WidgetTweenExtensionsTest, ColourAndScaleKeepRunningWhileTheGameIsPausedAndThePlainFadeStops) {
    engine::UITexture& faded = Widget();
    engine::UITexture& tinted = Widget();
    engine::UITexture& fadedAnyway = Widget();
    // Stops scaled time only. Play still runs its frames, so tweens that ignore the scale finish
    // their 0.2 s well within the 0.5 s played.
    engine::Time::SetTimeScale(0.0f);
    WidgetTweenExtensions::DOFade(faded, 0.0f, 0.2f);
    WidgetTweenExtensions::DOColor(tinted, engine::Color{0.0f, 0.0f, 0.0f, 1.0f}, 0.2f);
    WidgetTweenExtensions::DOScale(tinted, 2.0f, 0.2f);
    WidgetTweenExtensions::DOFade(fadedAnyway, 0.0f, 0.2f, true);
    Play(0.5f);
    EXPECT_EQ(faded.Alpha(), 1.0f);
    EXPECT_EQ(tinted.GetColor().r, 0.0f);
    EXPECT_EQ(tinted.GetTransform().LocalScale().x, 2.0f);
    EXPECT_EQ(fadedAnyway.Alpha(), 0.0f) << "a fade that ignores the time scale runs";
}

TEST_F(WidgetTweenExtensionsTest, FillsMoveFromTheirValueWhenTheTweenStarts) {
    auto& bar = engine::SceneObject::Create("Bar").AddComponent<engine::UIProgressBar>();
    bar.SetValue(0.0f);
    auto& sprite = engine::SceneObject::Create("Sprite").AddComponent<UIOstrelSprite>();
    sprite.SetFillAmount(0.0f);
    // Both fills were set to 0 beforehand, so half the time reads as 0.5 on the bar and on the
    // sprite alike.
    WidgetTweenExtensions::DOFillAmount(bar, 1.0f, 1.0f);
    WidgetTweenExtensions::DOFillAmount(sprite, 1.0f, 1.0f).SetEase(engine::Ease::Linear);
    Play(0.5f);
    EXPECT_NEAR(bar.Value(), 0.5f, 1e-4f);
    EXPECT_NEAR(sprite.FillAmount(), 0.5f, 1e-4f);
}

TEST_F(WidgetTweenExtensionsTest, TransformTweensTargetTheTransform) {
    engine::UITexture& widget = Widget();
    WidgetTweenExtensions::DOMove(widget, {10.0f, 20.0f, 0.0f}, 1.0f);
    // The tween is registered under the transform and not under the widget passed in, so the
    // transform is the key for finding or killing it. Kill returns how many tweens it ended.
    EXPECT_TRUE(engine::Tweens::IsTweening(widget.GetTransform()));
    EXPECT_EQ(engine::Tweens::Kill(widget.GetTransform()), 1);
}

TEST_F(WidgetTweenExtensionsTest, MissingWidgetsAreIgnored) {
    // A null widget gives a null tween and registers nothing, so a caller must check the result
    // before chaining settings onto it.
    EXPECT_EQ(WidgetTweenExtensions::DOLocalMove(nullptr, {1.0f, 2.0f, 3.0f}, 1.0f), nullptr);
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 0);
    // Has no result to compare; getting past the call with a null widget is the check.
    WidgetUtils::SetActive(nullptr, true);
    engine::UITexture& widget = Widget();
    WidgetUtils::SetActive(&widget, false);
    EXPECT_FALSE(widget.GetSceneObject().ActiveSelf());
}

TEST_F(WidgetTweenExtensionsTest, SetAndSnapSizesTheSpriteToItsPixelsAndSetsOrKeepsTheScale) {
    engine::UISpriteData icon{"Icon", 0, 0, 24, 12};
    auto atlas = engine::UIAtlas::FromImage(std::make_unique<engine::Image>(32, 32), {icon});
    auto& sprite = engine::SceneObject::Create("Sprite").AddComponent<UIOstrelSprite>();
    // The sprite gets a plain pointer while the local variable keeps ownership, so the atlas must
    // stay alive as long as the sprite draws on it.
    sprite.SetAtlas(atlas.get());
    sprite.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // Without a scale argument the size becomes the icon's 24 by 12 and the scale of 0.5 is left
    // alone.
    Utils::SetAndSnap(sprite, "Icon");
    EXPECT_EQ(sprite.SpriteName(), "Icon");
    EXPECT_EQ(sprite.Width(), 24);
    EXPECT_EQ(sprite.Height(), 12);
    EXPECT_EQ(sprite.GetTransform().LocalScale(), (engine::Vector3{0.5f, 0.5f, 1.0f}));
    // A given scale goes to all three axes, so z changes from 1 to 2 as well.
    Utils::SetAndSnap(sprite, "Icon", 2.0f);
    EXPECT_EQ(sprite.GetTransform().LocalScale(), (engine::Vector3{2.0f, 2.0f, 2.0f}));
}

} // namespace

/*
 * Checks how the progress bar and the slider map a value between their limits onto the engine
 * bar's fill of 0 to 1, how they map it back, and which text they write into their label. MakeBar
 * builds a bar with a label child and sets its limits; the tests then set values and compare fill,
 * value and text. The slider tests add the enabling and disabling of its text updates, the
 * background of an empty slider and the look of a slider that can't be used.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UITexture.h"
#include "ui/localization/LocalizationTest.h"
#include "ui/widgets/UIOstrelProgressBar.h"
#include "ui/widgets/UIOstrelSlider.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <gtest/gtest.h>

namespace {

class UIOstrelRangeBarTest : public testing_support::LocalizationTest {
protected:
    // The label child is created before the bar component, because the bar collects its labels
    // when it is created; a label added later would not be in that list.
    template <typename Bar> Bar& MakeBar(float min, float max) {
        engine::SceneObject& object = engine::SceneObject::Create("Bar");
        auto& label = Child(object, "Label").AddComponent<UIOstrelLabel>();
        auto& bar = object.AddComponent<Bar>();
        bar.SetMinValue(min);
        bar.SetMaxValue(max);
        bar.label = &label;
        return bar;
    }
    engine::SceneObject& Child(engine::SceneObject& parent, const char* name) {
        engine::SceneObject& child = engine::SceneObject::Create(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }
    // The qualified call skips the bar's own Value(), which answers in units of the limits, and
    // reads the raw fill. With limits 0 and 1000 and a value of 500 this gives 0.5.
    static float Fill(const engine::UIProgressBar& bar) { return bar.engine::UIProgressBar::Value(); }
};

TEST_F(UIOstrelRangeBarTest, APercentBarRoundsHalvesToEven) {
    auto& bar = MakeBar<UIOstrelProgressBar>(0.0f, 100.0f);
    bar.formatPercent = true;
    // Two halves are needed to tell the rounding rule: 57.5 goes up to 58 and 56.5 goes down to
    // 56, so a half goes to the even neighbour and not simply upwards.
    const std::pair<float, const char*> cases[] = {{57.4f, "57%"}, {57.5f, "58%"}, {56.5f, "56%"}, {100.0f, "100%"}};
    for (const auto& [value, text] : cases) {
        bar.SetValue(value);
        EXPECT_EQ(bar.label->Text(), text) << value;
    }
}

TEST_F(UIOstrelRangeBarTest, ValuesMapOntoTheFillAndBack) {
    auto& bar = MakeBar<UIOstrelProgressBar>(0.0f, 1000.0f);
    // The fill is the value's share of the range, so 0.5 of 1000 is 0.0005. Values outside the
    // limits are clamped: -20 gives an empty bar and 5000 a full one.
    const std::pair<float, float> cases[] = {{500.0f, 0.5f},  {0.5f, 0.0005f}, {0.0f, 0.0f},
                                             {1000.0f, 1.0f}, {-20.0f, 0.0f},  {5000.0f, 1.0f}};
    for (const auto& [value, fill] : cases) {
        bar.SetValue(value);
        EXPECT_NEAR(Fill(bar), fill, 1e-6f) << value;
    }
    bar.SetValue(250.0f);
    EXPECT_FLOAT_EQ(bar.Value(), 250.0f);

    // With equal limits the range is zero and the share would be 0 divided by 0, so this case
    // needs an answer of its own.
    auto& same = MakeBar<UIOstrelProgressBar>(3.0f, 3.0f);
    same.SetValue(3.0f);
    EXPECT_EQ(Fill(same), 0.0f) << "equal limits give an empty fill";
}

TEST_F(UIOstrelRangeBarTest, WholeNumbersRoundTheLimitsAndTheValueHalfToEven) {
    auto& bar = MakeBar<UIOstrelSlider>(0.0f, 1.0f);
    bar.wholeNumbers = true;
    bar.SetMaxValue(2.5f);
    EXPECT_EQ(bar.MaxValue(), 2.0f);
    bar.SetMaxValue(3.5f);
    EXPECT_EQ(bar.MaxValue(), 4.0f);
    bar.SetMaxValue(10.0f);
    // The fill keeps the unrounded 2.5 of 10, which is 0.25; rounding happens only when the value
    // is read.
    bar.SetValue(2.5f, "", false);
    EXPECT_FLOAT_EQ(Fill(bar), 0.25f);
    EXPECT_EQ(bar.Value(), 2.0f) << "2.5 read back rounds to the even 2";
    // Changing the limit leaves the fill at 0.25, so the value moves with the range: 0.25 of 14 is
    // 3.5.
    bar.SetMaxValue(14.0f);
    EXPECT_EQ(bar.Value(), 4.0f) << "3.5 read back rounds to the even 4";
}

TEST_F(UIOstrelRangeBarTest, TheDefaultRangeShowsItsOwnValueAsAPercentage) {
    auto& bar = MakeBar<UIOstrelProgressBar>(0.0f, 1.0f);
    bar.formatPercent = true;
    bar.SetValue(0.6f);
    EXPECT_EQ(bar.label->Text(), "1%");
}

TEST_F(UIOstrelRangeBarTest, ProgressBarTexts) {
    auto& bar = MakeBar<UIOstrelProgressBar>(0.0f, 20.0f);
    // A half shows the difference between the two texts: SetIntText rounds 7.5 to 8, while
    // SetSlashText drops the fraction and shows 7.
    bar.SetValue(7.5f);
    bar.SetIntText();
    EXPECT_EQ(bar.label->Text(), "8");
    bar.SetSlashText();
    EXPECT_EQ(bar.label->Text(), "7/20");
    bar.ToF1Str(2.5f);
    EXPECT_EQ(bar.label->Text(), "2.50");
    bar.SetText("raw");
    EXPECT_EQ(bar.label->Text(), "raw");
    EXPECT_EQ(bar.labels.size(), 1u) << "the bar found its label when it was created";
}

TEST_F(UIOstrelRangeBarTest, AnEnabledSliderKeepsItsPercentageTextAsItsFillChanges) {
    auto& slider = MakeBar<UIOstrelSlider>(0.0f, 100.0f);
    slider.formatPercent = true;
    // Switching the slider off and on runs its enabling step again, now that the label and
    // formatPercent are set.
    slider.SetEnabled(false);
    slider.SetEnabled(true);
    // The kit's own fill changes, as a drag makes them.
    slider.engine::UIProgressBar::SetValue(0.25f);
    EXPECT_EQ(slider.label->Text(), "25%");
    slider.SetEnabled(false);
    slider.engine::UIProgressBar::SetValue(0.5f);
    EXPECT_EQ(slider.label->Text(), "25%") << "a disabled slider keeps no text callback";
}

TEST_F(UIOstrelRangeBarTest, ASliderHidesItsBackgroundWhileItsFillIsEmpty) {
    auto& slider = MakeBar<UIOstrelSlider>(0.0f, 1.0f);
    engine::SceneObject& object = slider.GetSceneObject();
    auto& background = Child(object, "Bg").AddComponent<engine::UITexture>();
    slider.backgroundWidget = &background;
    // Both values are above zero, so the slider counts a very small fill as empty: 0.0005 still
    // hides the background and 0.002 shows it.
    slider.SetValue(0.0005f, "", true);
    EXPECT_FALSE(background.IsEnabled());
    slider.SetValue(0.002f, "", true);
    EXPECT_TRUE(background.IsEnabled());
}

TEST_F(UIOstrelRangeBarTest, ANonInteractableSliderIsGreyedAndUntouchable) {
    auto& slider = MakeBar<UIOstrelSlider>(0.0f, 1.0f);
    engine::SceneObject& object = slider.GetSceneObject();
    auto& collider = object.AddComponent<engine::UICollider>();
    auto& foreground = Child(object, "Fg").AddComponent<engine::UITexture>();
    engine::SceneObject& thumb = Child(object, "Thumb");
    auto& thumbSprite = thumb.AddComponent<UIOstrelSprite>();
    slider.foregroundWidget = &foreground;
    // The slider is given only the thumb's transform, so it has to reach the sprite to tint
    // through the thumb's object.
    slider.thumb = &thumb.GetTransform();
    slider.SetInteractable(false);
    const engine::Color grey{0.58f, 0.58f, 0.58f, 1.0f};
    EXPECT_EQ(foreground.GetColor(), grey);
    EXPECT_EQ(thumbSprite.GetColor(), grey);
    EXPECT_FALSE(collider.IsEnabled());
    slider.SetInteractable(true);
    EXPECT_EQ(foreground.GetColor(), engine::Color::White());
    EXPECT_TRUE(collider.IsEnabled());
}

} // namespace

/*
 * Checks the swipe button's rule for what counts as a swipe and the height a stretched background
 * takes for each screen aspect. Both depend on static state, the control scheme and the aspect
 * class, so the fixture resets that state before and after each test. The swipe tests call the
 * input handlers in the order press, drag steps, drag end. The texture test sets the aspect first
 * and then activates a freshly built object.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UITexture.h"
#include "support/EngineTest.h"
#include "ui/widgets/StrechTexture.h"
#include "ui/widgets/SwipeButton.h"
#include "ui/widgets/UIRootAspect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Module::UI::StrechTexture;
using Module::UI::SwipeButton;

class SmallWidgetsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::StaticState::ResetAll();
    }
    void TearDown() override {
        // The scheme is set back explicitly, since one test leaves it at Touch.
        engine::UICamera::SetCurrentScheme(engine::UICamera::ControlScheme::Mouse);
        engine::StaticState::ResetAll();
        EngineTest::TearDown();
    }
};

TEST_F(SmallWidgetsTest, OnlyTheLastDragStepBeforeTheEndCountsAsASwipe) {
    struct Case {
        const char* name;
        bool pressed;
        std::vector<float> steps;
        std::vector<int> swipes;
    };
    // Only the size of the last step matters, with a limit of 5 that itself counts. Steps of 12
    // and 4 add up to 16 but end on 4, so there is no swipe. Steps of 3 and -8 end on -8 and give
    // -1 for left.
    const Case cases[] = {
        {"a last step below the limit", true, {12.0f, 4.0f}, {}},
        {"to the left", true, {3.0f, -8.0f}, {-1}},
        {"to the right at the limit", true, {5.0f}, {1}},
        {"no press", false, {12.0f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwipeButton& swipe = engine::SceneObject::Create("Swipe").AddComponent<SwipeButton>();
        std::vector<int> swipes;
        swipe.OnSwipe.Add(&swipe, [&swipes](int direction) { swipes.push_back(direction); });
        swipe.OnPress(c.pressed);
        for (float step : c.steps) {
            swipe.OnDrag({step, 0.0f});
        }
        swipe.OnDragEnd();
        EXPECT_EQ(swipes, c.swipes);
        // The value is back at 0 after the drag ends, whether or not a swipe was reported.
        EXPECT_EQ(swipe.Value(), 0);
    }
}

TEST_F(SmallWidgetsTest, ASwipeIsIgnoredWithAControllerOrWhileDisabled) {
    SwipeButton& swipe = engine::SceneObject::Create("Swipe").AddComponent<SwipeButton>();
    int swipes = 0;
    swipe.OnSwipe.Add(&swipe, [&swipes](int) { ++swipes; });
    engine::UICamera::SetCurrentScheme(engine::UICamera::ControlScheme::Controller);
    swipe.OnPress(true);
    swipe.OnDrag({20.0f, 0.0f});
    swipe.OnDragEnd();
    // The scheme changes to Touch first, so in the second half only the disabled state can be what
    // blocks the swipe.
    engine::UICamera::SetCurrentScheme(engine::UICamera::ControlScheme::Touch);
    swipe.SetEnabled(false);
    swipe.OnPress(true);
    swipe.OnDrag({20.0f, 0.0f});
    swipe.OnDragEnd();
    EXPECT_EQ(swipes, 0);
}

TEST_F(SmallWidgetsTest, AStretchedTextureTakesTheHeightOfTheAspectClass) {
    using Aspect = UIRootAspect::AspectRatio;
    // The heights differ from each other, so a mix-up of two classes would show. No height is
    // assigned for 22:9 below, so 877 comes from the component itself.
    const std::pair<Aspect, int> cases[] = {
        {Aspect::R_22_9, 877},   {Aspect::R_21_9, 900}, {Aspect::R_18_9, 910}, {Aspect::R_16_9, 1000},
        {Aspect::R_16_10, 1100}, {Aspect::R_5_3, 1200}, {Aspect::R_3_2, 1300}, {Aspect::R_4_3, 1400},
    };
    for (const auto& [aspect, height] : cases) {
        UIRootAspect::ready = true;
        UIRootAspect::aspectRatio = aspect;
        auto& object = engine::SceneObject::Create("Background");
        // The object stays inactive until the heights are filled in. Activating it applies the
        // height at once, which is why the check needs no frame.
        object.SetActive(false);
        engine::UITexture& texture = object.AddComponent<engine::UITexture>();
        StrechTexture& stretch = object.AddComponent<StrechTexture>();
        stretch.height_21_9 = 900;
        stretch.height_18_9 = 910;
        stretch.height_16_9 = 1000;
        stretch.height_16_10 = 1100;
        stretch.height_5_3 = 1200;
        stretch.height_3_2 = 1300;
        stretch.height_4_3 = 1400;
        object.SetActive(true);
        EXPECT_EQ(texture.Height(), height) << static_cast<int>(aspect);
    }
}

} // namespace

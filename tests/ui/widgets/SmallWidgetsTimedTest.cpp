/*
 * Checks small widgets whose effect comes some time after a trigger: a hint that appears or hides
 * by itself, a button that destroys a target, and a page that slides in. Objects whose settings
 * matter at activation are built inactive, configured and then activated. After that the tests run
 * frames or seconds and compare alpha, position or existence before and after the change.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/UIWidget.h"
#include "support/EngineTest.h"
#include "ui/widgets/DestroyOnClick.h"
#include "ui/widgets/SetStateAuto.h"
#include "ui/widgets/UIAnimatedContainer.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <gtest/gtest.h>

namespace {

using namespace Module::UI;

class SmallWidgetsTimedTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // The time scale is global, so the 0 set by the first test must not reach later ones.
        engine::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
    }
};

TEST_F(SmallWidgetsTimedTest, SetStateAutoFadesInOrHidesAfterItsIntervalOnRealTime) {
    engine::Time::SetTimeScale(0.0f);
    for (const bool fadeIn : {true, false}) {
        SCOPED_TRACE(fadeIn ? "fade in" : "hide");
        auto& object = engine::SceneObject::Create("Hint");
        object.SetActive(false);
        engine::UIWidget& widget = object.AddComponent<engine::UIWidget>();
        object.AddComponent<SetStateAuto>().state = fadeIn;
        // Activation puts the widget in the opposite of its final state: alpha 0 before a fade in,
        // alpha 1 before hiding. At 0.45 s nothing has changed, and by 0.45 + 0.3 = 0.75 s the
        // change is complete, even at time scale 0.
        object.SetActive(true);
        EXPECT_EQ(widget.Alpha(), fadeIn ? 0.0f : 1.0f);
        RunSeconds(0.45f);
        EXPECT_EQ(widget.Alpha(), fadeIn ? 0.0f : 1.0f) << "still waiting";
        RunSeconds(0.3f);
        EXPECT_EQ(widget.Alpha(), fadeIn ? 1.0f : 0.0f);
    }
}

TEST_F(SmallWidgetsTimedTest, DestroyOnClickDestroysItsTargetOnceAndToleratesItBeingGone) {
    auto& target = engine::SceneObject::Create("Consent");
    auto& object = engine::SceneObject::Create("Accept");
    auto& button = object.AddComponent<UIOstrelButton>();
    object.AddComponent<DestroyOnClick>().destroyObj = &target;
    RunFrames(1);
    button.OnClickListener.Invoke();
    // The target is looked up only after a frame, which gives the destruction time to take effect.
    RunFrames(1);
    EXPECT_EQ(engine::SceneObject::Find("Consent"), nullptr);
    button.OnClickListener.Invoke(); // the target is gone: nothing happens
    RunFrames(1);
}

TEST_F(SmallWidgetsTimedTest, AnAnimatedContainerSlidesInFromTheRightEachTimeItPlays) {
    auto& object = engine::SceneObject::Create("Page");
    object.SetActive(false);
    object.GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    engine::UIWidget& widget = object.AddComponent<engine::UIWidget>();
    auto& cover = engine::SceneObject::Create("Fader");
    cover.GetTransform().SetParent(&object.GetTransform(), false);
    UIOstrelSprite& fader = cover.AddComponent<UIOstrelSprite>();
    object.AddComponent<UIAnimatedContainer>().fader = &fader;
    object.SetActive(true);
    auto& container = *object.GetComponent<UIAnimatedContainer>();

    // The second pass shows that playing again starts from the right once more and still ends at x
    // 10, so the resting position does not drift. The slide begins about 60 units to the right,
    // and after one frame x is still above 40.
    for (int play = 0; play < 2; ++play) {
        container.Play();
        RunFrames(1);
        EXPECT_GT(object.GetTransform().LocalPosition().x, 40.0f) << "starts near x 70";
        EXPECT_GT(fader.Alpha(), 0.5f);
        RunSeconds(0.25f);
        EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().x, 10.0f);
        EXPECT_FLOAT_EQ(fader.Alpha(), 0.0f);
    }
    EXPECT_EQ(widget.Alpha(), 1.0f);
    // Hide acts immediately, with no frame in between.
    container.Hide();
    EXPECT_EQ(widget.Alpha(), 0.0f);
}

} // namespace

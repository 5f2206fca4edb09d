/*
 * Covers two widgets that correct the layout: the safe area, which resets its camera's viewport,
 * and the anchor modifier, which keeps a widget anchoring every frame for a limited time. The safe
 * area tests watch the single shared instance as components come and go. The modifier tests let
 * time run to just before and just after the one-second limit and read the widget's update mode,
 * with a language change as the event that opens the window again.
 */
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/UIWidget.h"
#include "support/LogCapture.h"
#include "ui/localization/LocalizationTest.h"
#include "ui/widgets/AnchorModifier.h"
#include "ui/widgets/UISafeArea.h"

#include <gtest/gtest.h>

namespace {

using AnchorUpdate = engine::UIRect::AnchorUpdate;
using Module::Localization::Manager;

class SafeAreaAndAnchorsTest : public testing_support::LocalizationTest {};

TEST_F(SafeAreaAndAnchorsTest, TheFirstSafeAreaGivesItsCameraTheWholeScreenAndASecondStaysPassive) {
    auto& first = engine::SceneObject::Create("UI Camera");
    engine::Camera& camera = first.AddComponent<engine::Camera>();
    // A partial viewport makes the change to the full screen visible. The second camera starts
    // from another partial one, which must survive untouched.
    camera.SetViewportRect(engine::Rect(0.1f, 0.1f, 0.5f, 0.5f));
    UISafeArea& area = first.AddComponent<UISafeArea>();
    EXPECT_EQ(UISafeArea::Instance(), &area);
    EXPECT_EQ(camera.ViewportRect(), engine::Rect(0.0f, 0.0f, 1.0f, 1.0f));

    auto& second = engine::SceneObject::Create("Second Camera");
    engine::Camera& other = second.AddComponent<engine::Camera>();
    other.SetViewportRect(engine::Rect(0.2f, 0.0f, 0.5f, 1.0f));
    second.AddComponent<UISafeArea>();
    EXPECT_EQ(UISafeArea::Instance(), &area);
    EXPECT_EQ(other.ViewportRect(), engine::Rect(0.2f, 0.0f, 0.5f, 1.0f));

    // DestroyNow takes effect at once, so the instance is checked without running a frame. The
    // passive second area does not take over, although it still exists.
    engine::DestroyNow(&first);
    EXPECT_EQ(UISafeArea::Instance(), nullptr);
}

TEST_F(SafeAreaAndAnchorsTest, ASafeAreaWithoutACameraLogsOnce) {
    // The capture has to exist before the component is added, because the error is logged during
    // AddComponent.
    testing_support::LogCapture log;
    engine::SceneObject::Create("Panel").AddComponent<UISafeArea>();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(UISafeArea::NoCameraError));
}

class AnchorModifierTest : public testing_support::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        UseContent({"EN", "DE"});
        WriteTable("EN", {{"Button.OK", "OK"}});
        WriteTable("DE", {{"Button.OK", "Okay"}});
        auto& object = engine::SceneObject::Create("Label");
        widget = &object.AddComponent<engine::UIWidget>();
        // OnStart is neither of the two modes the tests expect, so OnUpdate and OnEnable can only
        // come from the modifier, which is added afterwards.
        widget->SetAnchorUpdate(AnchorUpdate::OnStart);
        object.AddComponent<AnchorModifier>();
    }
    void TearDown() override {
        // The time scale is global and one test sets it to 0, so it goes back to 1 for the tests
        // that follow.
        engine::Time::SetTimeScale(1.0f);
        LocalizationTest::TearDown();
    }
    engine::UIWidget* widget = nullptr;
};

TEST_F(AnchorModifierTest, AnchorsEveryFrameForOneSecondOfRealTimeAfterEnabling) {
    engine::Time::SetTimeScale(0.0f);
    EXPECT_EQ(widget->UpdateMode(), AnchorUpdate::OnUpdate);
    RunSeconds(0.9f);
    EXPECT_EQ(widget->UpdateMode(), AnchorUpdate::OnUpdate);
    RunSeconds(0.2f);
    EXPECT_EQ(widget->UpdateMode(), AnchorUpdate::OnEnable) << "real time, also at time scale 0";
}

TEST_F(AnchorModifierTest, AChangeOfLanguageRestartsTheWindow) {
    // Two seconds let the first window run out, so the OnUpdate seen after SetLanguage belongs to
    // a new window. That one is measured from the change: still open at 0.9 s, closed at 1.1 s.
    RunSeconds(2.0f);
    ASSERT_EQ(widget->UpdateMode(), AnchorUpdate::OnEnable);
    Manager::SetLanguage("DE");
    EXPECT_EQ(widget->UpdateMode(), AnchorUpdate::OnUpdate);
    RunSeconds(0.9f);
    EXPECT_EQ(widget->UpdateMode(), AnchorUpdate::OnUpdate);
    RunSeconds(0.2f);
    EXPECT_EQ(widget->UpdateMode(), AnchorUpdate::OnEnable);
}

TEST_F(AnchorModifierTest, DisablingBeforeTheDelayStillSwitchesAndStopsFollowingTheLanguage) {
    widget->GetSceneObject().SetActive(false);
    RunSeconds(1.1f);
    EXPECT_EQ(widget->UpdateMode(), AnchorUpdate::OnEnable);
    // If the modifier still listened while disabled, this change would set the mode back to
    // OnUpdate, as it does in the test above.
    Manager::SetLanguage("DE");
    EXPECT_EQ(widget->UpdateMode(), AnchorUpdate::OnEnable);
}

} // namespace

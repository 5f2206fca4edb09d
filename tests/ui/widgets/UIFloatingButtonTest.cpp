/*
 * Checks how a floating button shows, moves and hides, judged by its visible flag and the scale of
 * its transform. The fixture nests an ordinary button under the floating object. One test then
 * walks through a pop-up, a move while visible, a smooth hide, a repeated hide and an immediate
 * hide, each step starting from the state the last one left.
 */
#include "ButtonFixture.h"

#include "engine/core/Transform.h"
#include "ui/widgets/UIFloatingButton.h"

#include <gtest/gtest.h>

namespace {

using Module::UI::UIFloatingButton;

class UIFloatingButtonTest : public ButtonFixture {
protected:
    UIFloatingButton& MakeFloating() {
        engine::SceneObject& object = AddChild(panel->GetSceneObject(), "Floating");
        engine::SceneObject& inner = AddChild(object, "Button");
        inner.AddComponent<UIOstrelSprite>();
        inner.AddComponent<engine::UICollider>();
        inner.AddComponent<Module::UI::UIOstrelButton>();
        // Left inactive before the floating component is added, so the test can tell that this
        // component activates it.
        inner.SetActive(false);
        return object.AddComponent<UIFloatingButton>();
    }
    static float Scale(const UIFloatingButton& floating) { return floating.GetTransform().LocalScale().x; }
};

TEST_F(UIFloatingButtonTest, ItPopsUpWhereItIsShownAndShrinksAwayWhenHidden) {
    UIFloatingButton& floating = MakeFloating();
    EXPECT_EQ(Scale(floating), 0.0f) << "hidden until shown";
    ASSERT_NE(floating.Button(), nullptr);
    EXPECT_TRUE(floating.Button()->GetSceneObject().ActiveSelf()) << "the inner button is made active";
    floating.Show({100.0f, 50.0f, 0.0f});
    Wait(0.3f);
    EXPECT_TRUE(floating.IsVisible());
    EXPECT_NEAR(Scale(floating), 1.0f, 1e-5f);
    const engine::Vector3 first = floating.GetTransform().Position();

    floating.Show({-100.0f, 50.0f, 0.0f});
    // Read with no Wait after Show: a pop-up that started again from 0 would be seen here.
    EXPECT_NEAR(Scale(floating), 1.0f, 1e-5f) << "a visible button moves without popping up again";
    EXPECT_NE(floating.GetTransform().Position().x, first.x);

    floating.Hide();
    Wait(0.3f);
    EXPECT_FALSE(floating.IsVisible());
    EXPECT_NEAR(Scale(floating), 0.0f, 1e-5f);
    floating.Hide();
    EXPECT_FALSE(floating.IsVisible()) << "hiding a hidden button does nothing";

    floating.Show();
    Wait(0.1f);
    floating.Hide(false);
    EXPECT_EQ(Scale(floating), 0.0f) << "a hide without smoothing is at once";
}

} // namespace

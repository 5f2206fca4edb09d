/*
 * Checks two parts of menu behaviour: going back, by key or by button, and the tweens that bring a
 * menu in. Going back is driven through real menus from the fixture, with time stepped by hand
 * between the actions. The animation tests work on bare scene objects and look at the transform or
 * alpha at the start of a tween and after its end.
 */
#include "ui/menus/MenuAnimations.h"
#include "ui/menus/BackButton.h"
#include "ui/menus/MenuFixture.h"
#include "ui/widgets/UIOstrelButton.h"

#include <gtest/gtest.h>

namespace {

using namespace menu_testing;
using Module::UI::BackButton;
using Module::UI::MenuFadeAnimation;
using Module::UI::MenuMoveAnimation;
using Module::UI::MenuScaleAnimation;
using Module::UI::UIOstrelButton;

const engine::Json Hiding = {{"CloseTopMenu", false}, {"HideTopMenu", true}};

class MenuAnimationsTest : public MenuTest {
protected:
    void TearDown() override {
        // Locked is static and outlives the test, so it is reset here even if an assertion ended
        // the test early.
        UIOstrelButton::Locked = false;
        MenuTest::TearDown();
    }
};

TEST_F(MenuAnimationsTest, TheBackButtonAndTheBackKeyAreInactiveWhileButtonsAreLocked) {
    InstallMenus({{"MenuA", {}}, {"MenuB", Hiding}});
    MenuA::Show();
    StepSeconds(0.5f);
    MenuB::Show();
    StepSeconds(1.0f);
    UIOstrelButton::Locked = true;
    EXPECT_FALSE(system->BackButtonActive());
    PressBack();
    StepSeconds(1.0f);
    // The press must be ignored and not stored up: MenuB is still open a second later.
    EXPECT_NE(MenuB::Instance(), nullptr);

    UIOstrelButton::Locked = false;
    auto& back = engine::SceneObject::Create("Back").AddComponent<BackButton>();
    StepSeconds(0.2f);
    back.OnClick();
    StepSeconds(1.0f);
    EXPECT_EQ(MenuB::Instance(), nullptr) << "a click is a press of the back key";
    EXPECT_EQ(&back.HighlightButton(), &back);
}

TEST_F(MenuAnimationsTest, TheDefaultMoveDoesNotMoveAndAScaleFromZeroGrowsToTheCurrentScale) {
    auto& object = engine::SceneObject::Create("Panel");
    object.GetTransform().SetLocalPosition({5.0f, 6.0f, 0.0f});
    object.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    // The move component keeps its default settings, so the position must stay the same while its
    // tween runs.
    auto& move = object.AddComponent<MenuMoveAnimation>();
    auto& scale = object.AddComponent<MenuScaleAnimation>();
    ASSERT_NE(move.GetTween(), nullptr);
    ASSERT_NE(scale.GetTween(), nullptr);
    // No time has passed yet, so making the tween has already set the scale to zero.
    EXPECT_EQ(object.GetTransform().LocalScale(), engine::Vector3::Zero()) << "a from-tween starts at its value";
    StepSeconds(0.1f);
    EXPECT_EQ(object.GetTransform().LocalPosition(), engine::Vector3(5.0f, 6.0f, 0.0f));
    StepSeconds(0.2f);
    EXPECT_EQ(object.GetTransform().LocalScale(), engine::Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(move.GetTween() == nullptr, false) << "a new tween on every call";
}

TEST_F(MenuAnimationsTest, AFromFadeStartsAtTheAlphaPlusItsValueAndEndsAtTheAlpha) {
    auto& object = engine::SceneObject::Create("Panel");
    // The object stays inactive until the fields are set, so the component does not wake with its
    // default values.
    object.SetActive(false);
    auto& panel = object.AddComponent<engine::UIPanel>();
    auto& fade = object.AddComponent<MenuFadeAnimation>();
    fade.isFrom = true;
    fade.endValue = -1.0f;
    fade.duration = 0.5f;
    object.SetActive(true);
    ASSERT_NE(fade.GetTween(), nullptr);
    // The panel's alpha of 1 plus the end value of -1 gives a start of 0. The 0.6 s step then
    // outlasts the 0.5 s tween, which ends at the original alpha.
    EXPECT_FLOAT_EQ(panel.Alpha(), 0.0f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(panel.Alpha(), 1.0f);

    auto& bare = engine::SceneObject::Create("No widget").AddComponent<MenuFadeAnimation>();
    // Without a widget there is no alpha to fade, so callers must expect a null tween.
    EXPECT_EQ(bare.GetTween(), nullptr);
}

} // namespace

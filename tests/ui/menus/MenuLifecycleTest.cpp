/*
 * Follows a single menu from opening to removal: the show tween, the moment it becomes
 * interactable, the order of its hooks, closing, and the failures when no template fits. A test
 * first installs a template table, because Show looks the menu up there, then opens the menu and
 * lets frames pass to move the tween on. Results are read from the menu's static Instance, from
 * the stack count and from the shared event list, which TakeEvents empties so that a later check
 * sees new entries alone.
 */
#include "engine/ui/UICollider.h"
#include "support/LogCapture.h"
#include "ui/menus/MenuFixture.h"
#include "ui/menus/MissingReferenceException.h"
#include "ui/menus/UIBlocker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace menu_testing;
using Module::UI::Menu;
using Module::UI::MenuSystem;
using testing::ElementsAre;

namespace {

using MenuLifecycleTest = MenuTest;

// The tween slides and scales the FadeContainer, not the menu's own transform; x 0 is its resting
// place.
float ContainerX(const Menu& menu) {
    return menu.FadeContainer->GetTransform().LocalPosition().x;
}

float ContainerScale(const Menu& menu) {
    return menu.FadeContainer->GetTransform().LocalScale().x;
}

// State read straight after Show is the tween's start: alpha 0, x 60 and no input. The fade ends
// before the slide, and input waits for the later of the two.
TEST_F(MenuLifecycleTest, TheDefaultShowTweenFadesIn225msAndSlidesIn60UnitsOver250ms) {
    InstallMenus({{"MenuA", {}}});
    MenuA::Show();
    MenuA* menu = MenuA::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->AnimDuration, 0.25f);
    EXPECT_FLOAT_EQ(menu->Panel->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(ContainerX(*menu), 60.0f);
    EXPECT_FALSE(menu->IsInteractable());

    // The tween starts at the frame after the open, so its times count from there.
    Step();
    // 0.125 s is 8 frames of 1/64 s, well inside both the 225 ms fade and the 250 ms slide.
    StepSeconds(0.125f);
    EXPECT_TRUE(menu->IsTweening());
    EXPECT_TRUE(MenuSystem::IsPlaying());
    EXPECT_GT(menu->Panel->Alpha(), 0.0f);
    EXPECT_LT(menu->Panel->Alpha(), 1.0f);
    StepSeconds(0.09f); // past 225 ms, short of 250 ms
    EXPECT_FLOAT_EQ(menu->Panel->Alpha(), 1.0f);
    EXPECT_GT(ContainerX(*menu), 0.0f);
    StepSeconds(0.025f);
    EXPECT_FLOAT_EQ(ContainerX(*menu), 0.0f);
    EXPECT_TRUE(menu->IsInteractable());
    EXPECT_FALSE(menu->IsTweening());
    EXPECT_FALSE(MenuSystem::IsPlaying());
    // With a tween, the menu is created and stacked before the show begins, so "will show" comes
    // third.
    EXPECT_THAT(TakeEvents(), ElementsAre("MenuA created", "MenuA shown", "MenuA will show", "MenuA complete"));
}

// The first two values go into the template as flags; the last two are the container's scale and x
// expected right after Show.
struct TweenShape {
    float scalingFactor;
    float moveX;
    float startScale;
    float startX;
};

class MenuTweenShapeTest : public MenuTest, public testing::WithParamInterface<TweenShape> {};

TEST_P(MenuTweenShapeTest, ScaleAndMoveAreUsedOnlyAboveTheirNeutralValues) {
    const TweenShape shape = GetParam();
    InstallMenus({{"MenuA", {{"ScalingFactor", shape.scalingFactor}, {"MoveX", shape.moveX}}}});
    MenuA::Show();
    const MenuA& menu = *MenuA::Instance();
    EXPECT_FLOAT_EQ(ContainerScale(menu), shape.startScale);
    EXPECT_FLOAT_EQ(ContainerX(menu), shape.startX);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(ContainerScale(menu), 1.0f);
    EXPECT_FLOAT_EQ(ContainerX(menu), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuTweenShapeTest,
                         testing::Values(TweenShape{1.0f, 60.0f, 1.0f, 60.0f}, TweenShape{1.5f, 0.0f, 1.5f, 0.0f},
                                         TweenShape{0.5f, -10.0f, 1.0f, 0.0f}));

// With AnimDuration 0 the show completes during creation, so its callback runs while the stack is
// still empty and the hooks come in another order than with a tween.
TEST_F(MenuLifecycleTest, AMenuWithoutTweenIsInteractableAtCreationBeforeItIsPushed) {
    InstallMenus({{"MenuA", {{"AnimDuration", 0}}}});
    // Starts at -1 so that a callback that never ran can't pass for a count of 0.
    int stackedWhenComplete = -1;
    MenuA::Show(0.0f, [&] { stackedWhenComplete = system->GetMenuCount(); });
    EXPECT_EQ(stackedWhenComplete, 0);
    MenuA* menu = MenuA::Instance();
    EXPECT_TRUE(menu->IsInteractable());
    EXPECT_EQ(system->GetMenuCount(), 1);
    EXPECT_FLOAT_EQ(menu->Panel->Alpha(), 1.0f);
    EXPECT_THAT(TakeEvents(), ElementsAre("MenuA will show", "MenuA complete", "MenuA created", "MenuA shown"));
}

TEST_F(MenuLifecycleTest, ShowingAnOpenMenuAgainReshowsItInPlace) {
    InstallMenus({{"MenuA", {}}});
    MenuA::Show();
    StepSeconds(0.5f);
    TakeEvents();
    MenuA::Show();
    EXPECT_EQ(system->GetMenuCount(), 1);
    // No "created" and no "will show": the existing instance is reused and completes at once,
    // without a new tween.
    EXPECT_THAT(TakeEvents(), ElementsAre("MenuA complete", "MenuA shown"));
}

TEST_F(MenuLifecycleTest, TwoQuickSmoothClosesCloseOnce) {
    InstallMenus({{"MenuA", {}}});
    MenuA::Show();
    StepSeconds(0.5f);
    int closed = 0;
    MenuA::SmoothClose([&] { ++closed; });
    // Arrives while the first close is still animating. Both callbacks raise the same counter, so
    // a total of 1 means one of them was dropped.
    MenuA::SmoothClose([&] { ++closed; });
    StepSeconds(0.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(MenuA::Instance(), nullptr);
    EXPECT_EQ(system->GetMenuCount(), 0);
}

TEST_F(MenuLifecycleTest, SmoothCloseWithoutInstanceStillRunsItsCallbackAndLogs) {
    testing_support::LogCapture log;
    int closed = 0;
    MenuA::SmoothClose([&] { ++closed; });
    // Read without stepping a frame, so the callback has to run inside SmoothClose itself.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.Contains("Trying to close menu menu_testing::MenuA but Instance is null"));
}

TEST_F(MenuLifecycleTest, AMissingTemplateFailsTheShowAndShowsNothing) {
    InstallMenus({{"MenuA", {}}});
    try {
        // The table is installed but lists MenuA alone, so it is the search by type that fails,
        // not the loading of the table.
        UnlistedMenu::Show();
        FAIL() << "no error";
    } catch (const Module::UI::MissingReferenceException& error) {
        EXPECT_STREQ(error.what(), "UI Menu prefab not found for type menu_testing::UnlistedMenu");
    }
    EXPECT_EQ(UnlistedMenu::Instance(), nullptr);
    EXPECT_EQ(system->GetMenuCount(), 0);
}

TEST_F(MenuLifecycleTest, OpeningThroughAMenuReferenceReportsAMissingTemplateAndReturnsNull) {
    InstallMenus({{"MenuA", {}}});
    MenuA::Show();
    testing_support::LogCapture log;
    // A menu that is neither in the scene nor stacked; it serves to call Create for its type. Here
    // the failure is logged and returned as null, where the static Show throws.
    UnlistedMenu probe;
    EXPECT_EQ(probe.Create(0.0f), nullptr);
    EXPECT_TRUE(log.Contains("UI Menu prefab not found for type menu_testing::UnlistedMenu"));
    EXPECT_EQ(system->GetMenuCount(), 1);
}

TEST_F(MenuLifecycleTest, TheFirstMatchingTemplateWinsSubclassesIncluded) {
    // MenuCVariant is listed first and is also a MenuC, so the search for MenuC stops there and
    // never reaches the exact type.
    InstallMenus({{"MenuCVariant", {{"HeaderTitle", "variant"}}}, {"MenuC", {{"HeaderTitle", "plain"}}}});
    MenuC::Show();
    EXPECT_EQ(MenuC::Instance()->HeaderTitle, "variant");
}

TEST_F(MenuLifecycleTest, AMenuDestroyedWhileItsTweenRunsLeavesNoCallbackBehind) {
    InstallMenus({{"MenuA", {}}});
    MenuA::Show();
    StepSeconds(0.125f);
    ASSERT_TRUE(MenuSystem::IsPlaying());
    engine::DestroyNow(&MenuA::Instance()->GetSceneObject());
    // Drops the events from before the destruction, so an entry found after the wait could come
    // only from a leftover tween callback.
    TakeEvents();
    StepSeconds(0.5f);
    EXPECT_EQ(MenuA::Instance(), nullptr);
    EXPECT_FALSE(MenuSystem::IsPlaying());
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(system->GetMenuCount(), 0);
}

TEST_F(MenuLifecycleTest, AnIngameMenuUnloadsTheMenuSceneTable) {
    InstallMenus({{"MenuA", {}}});
    InstallIngameMenus({{"RaceMenu", {}}});
    MenuA::Show();
    // Makes sure the table was loaded at first, or the check after RaceMenu opens would prove
    // nothing.
    ASSERT_TRUE(Module::UI::MenuAssets::IsLoaded());
    RaceMenu::Show();
    EXPECT_FALSE(Module::UI::MenuAssets::IsLoaded());
    EXPECT_TRUE(RaceMenu::Instance()->IsIngame());
}

// The blocker's collider is on while the show tween runs, to catch input meant for the widgets,
// and goes off once the menu is interactable.
TEST_F(MenuLifecycleTest, TheBlockerLiesAboveTheMenusWidgetsAndCoversIt) {
    InstallMenus({{"MenuA", {}}});
    MenuA::Show();
    MenuA* menu = MenuA::Instance();
    auto* blocker = menu->GetSceneObject().FindInChildren<Module::UI::UIBlocker>(true);
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->Depth(), 1);
    EXPECT_EQ(blocker->Anchor(), &menu->GetSceneObject());
    EXPECT_TRUE(blocker->Collider()->IsEnabled());
    StepSeconds(0.5f);
    EXPECT_FALSE(blocker->Collider()->IsEnabled());
}

TEST_F(MenuLifecycleTest, ABlockerKeepsAColliderItsObjectAlreadyHas) {
    engine::SceneObject& object = engine::SceneObject::Create("Blocker");
    auto& own = object.AddComponent<engine::UICollider>();
    auto& blocker = object.AddComponent<Module::UI::UIBlocker>();
    // Interactable is the inverse of the collider being enabled; the comparison holds whichever
    // state the collider starts in.
    EXPECT_TRUE(blocker.IsInteractable() == !own.IsEnabled());
    blocker.SetInteractable(false);
    EXPECT_EQ(blocker.Collider(), &own);
    EXPECT_FALSE(blocker.IsInteractable());

    engine::SceneObject& bare = engine::SceneObject::Create("Bare");
    // With no collider on its object beforehand, a blocker starts out letting input through.
    EXPECT_TRUE(bare.AddComponent<Module::UI::UIBlocker>().IsInteractable());
}

} // namespace

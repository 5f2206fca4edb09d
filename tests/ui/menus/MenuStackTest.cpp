#include "ui/menus/MenuFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace menu_testing;
using Module::UI::MenuSystem;

namespace {

using MenuStackTest = MenuTest;

const engine::Json Overlay = {{"CloseTopMenu", false}, {"HideTopMenu", false}};
const engine::Json Hiding = {{"CloseTopMenu", false}, {"HideTopMenu", true}};

TEST_F(MenuStackTest, OpeningAClosingMenuClosesTheOneBelow) {
    InstallMenus({{"MenuA", {}}, {"MenuB", {}}});
    MenuA::Show();
    StepSeconds(0.5f);
    MenuB::Show();
    StepSeconds(1.0f);
    EXPECT_EQ(MenuA::Instance(), nullptr);
    EXPECT_EQ(system->GetTopMenu(), MenuB::Instance());
    EXPECT_EQ(system->GetMenuCount(), 1);
}

TEST_F(MenuStackTest, CloseBeatsHide) {
    InstallMenus({{"MenuA", {}}, {"MenuB", {{"CloseTopMenu", true}, {"HideTopMenu", true}}}});
    MenuA::Show();
    StepSeconds(0.5f);
    MenuB::Show();
    StepSeconds(1.0f);
    EXPECT_EQ(MenuA::Instance(), nullptr);
    EXPECT_EQ(system->GetMenuCount(), 1);
}

TEST_F(MenuStackTest, AHidingMenuKeepsTheOneBelowHiddenOnTheStack) {
    InstallMenus({{"MenuA", {}}, {"MenuB", Hiding}});
    MenuA::Show();
    StepSeconds(0.5f);
    MenuB::Show();
    StepSeconds(1.0f);
    ASSERT_NE(MenuA::Instance(), nullptr);
    EXPECT_FALSE(MenuA::Instance()->GetSceneObject().ActiveSelf());
    EXPECT_EQ(system->GetMenuCount(), 2);
    EXPECT_EQ(system->GetPrevMenu(), MenuA::Instance());

    MenuB::Close();
    StepSeconds(0.5f);
    EXPECT_TRUE(MenuA::Instance()->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(MenuA::Instance()->Panel->Alpha(), 1.0f);
    EXPECT_TRUE(MenuA::Instance()->IsInteractable());
}

TEST_F(MenuStackTest, AnOverlayKeepsTheMenuBelowVisibleButBlocked) {
    InstallMenus({{"MenuA", {}}, {"MenuB", Overlay}});
    MenuA::Show();
    StepSeconds(0.5f);
    MenuB::Show();
    StepSeconds(0.5f);
    MenuA* below = MenuA::Instance();
    ASSERT_NE(below, nullptr);
    EXPECT_TRUE(below->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(below->Panel->Alpha(), 1.0f);
    EXPECT_FALSE(below->IsInteractable());

    TakeEvents();
    MenuB::Close(true);
    // Still fully shown, the menu below plays no tween: it only becomes interactable and completes.
    EXPECT_TRUE(below->IsInteractable());
    EXPECT_THAT(TakeEvents(), testing::ElementsAre("MenuA complete"));
}

TEST_F(MenuStackTest, TheBackKeyClosesTheTopMenuOnly) {
    InstallMenus({{"MenuA", {}}, {"MenuB", Hiding}});
    MenuA::Show();
    StepSeconds(0.5f);
    MenuB::Show();
    StepSeconds(1.0f);
    PressBack();
    StepSeconds(1.0f);
    EXPECT_EQ(MenuB::Instance(), nullptr);
    ASSERT_NE(MenuA::Instance(), nullptr);
    EXPECT_TRUE(MenuA::Instance()->IsInteractable());
    EXPECT_EQ(system->GetMenuCount(), 1);
}

TEST_F(MenuStackTest, BackKeyAndBusyTestWaitWhileAShowTweenPlays) {
    InstallMenus({{"MenuA", {}}});
    EXPECT_FALSE(MenuSystem::WaitForAction());
    MenuA::Show();
    StepSeconds(0.125f);
    EXPECT_FALSE(system->BackButtonActive());
    EXPECT_TRUE(MenuSystem::WaitForAction());
    PressBack();
    EXPECT_NE(MenuA::Instance(), nullptr);
    StepSeconds(0.5f);
    EXPECT_TRUE(system->BackButtonActive());
    EXPECT_FALSE(MenuSystem::WaitForAction());
}

TEST_F(MenuStackTest, APopupMenuKeepsTheUIBusy) {
    InstallMenus({{"MenuA", {{"IsPopup", true}}}});
    MenuA::Show();
    StepSeconds(0.5f);
    EXPECT_TRUE(MenuSystem::WaitForAction());
}

TEST_F(MenuStackTest, TheBackKeyDoesNothingWithAnEmptyStack) {
    PressBack();
    EXPECT_EQ(system->GetTopMenu(), nullptr);
}

TEST_F(MenuStackTest, AClosingAnimationKeepsTheBackKeyInactive) {
    InstallMenus({{"MenuA", {}}});
    MenuA::Show();
    StepSeconds(0.5f);
    MenuA::SmoothClose();
    Step(2);
    EXPECT_FALSE(system->BackButtonActive());
    EXPECT_FALSE(MenuA::Instance()->IsInteractable());
}

TEST_F(MenuStackTest, OpeningAStackedMenuAgainDoesNothing) {
    InstallMenus({{"MenuA", {}}});
    MenuA::Show();
    StepSeconds(0.5f);
    system->OpenMenu(MenuA::Instance()).Forget();
    system->OpenMenu(nullptr).Forget();
    EXPECT_EQ(system->GetMenuCount(), 1);
}

TEST_F(MenuStackTest, ClosingAMenuThatIsNotTheTopLeavesItStacked) {
    InstallMenus({{"MenuA", {}}, {"MenuB", Overlay}});
    MenuA::Show();
    StepSeconds(0.5f);
    MenuB::Show();
    StepSeconds(0.5f);
    system->CloseMenu(MenuA::Instance());
    StepSeconds(0.1f);
    EXPECT_NE(MenuA::Instance(), nullptr);
    EXPECT_EQ(system->GetMenuCount(), 2);
}

TEST_F(MenuStackTest, ThreeDRenderingFollowsTheMenusOpened) {
    InstallMenus({{"MenuA", {{"RenderCar", true}}}, {"MenuB", {{"RenderCarStayAsIs", true}}}, {"MenuC", {}}});
    MenuA::Show();
    StepSeconds(0.5f);
    MenuB::Show();
    StepSeconds(1.0f);
    MenuC::Show();
    StepSeconds(1.0f);
    EXPECT_THAT(system->renderStates, testing::ElementsAre(true, false));
}

TEST_F(MenuStackTest, DestroyAllAndCloseExceptMainMenuEmptyTheStack) {
    InstallMenus({{"MenuA", {}}, {"MenuB", Overlay}});
    MenuA::Show();
    StepSeconds(0.5f);
    MenuB::Show();
    StepSeconds(0.5f);
    system->CloseExceptMainMenu();
    EXPECT_EQ(system->GetMenuCount(), 0);
    MenuA::Show();
    StepSeconds(0.5f);
    system->DestroyAll();
    Step();
    EXPECT_EQ(system->GetMenuCount(), 0);
    EXPECT_EQ(MenuA::Instance(), nullptr);
}

TEST_F(MenuStackTest, AShowDelayWaitsBeforeTheTween) {
    InstallMenus({{"MenuA", {}}});
    MenuA::Show(0.5f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(MenuA::Instance()->Panel->Alpha(), 0.0f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(MenuA::Instance()->Panel->Alpha(), 1.0f);
}

} // namespace

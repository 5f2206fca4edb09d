/*
 * Checks how stacked menus act on one another and on what they share: the background, the back
 * key, the busy test and the 3D rendering state. The flags of the menu being opened decide what
 * happens to the one below, so tests vary MenuB's flags over a plain MenuA. Waits of half a second
 * or more let the 0.25 s show tween end before state is read. Tests that loop over cases reuse one
 * menu system, so a case has to clear the stack, and the background where it has one, before the
 * next begins.
 */
#include "ui/menus/MenuFixture.h"

#include "engine/ui/UITexture.h"
#include "ui/menus/MenuBg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

using namespace menu_testing;
using Module::UI::MenuSystem;

namespace {

using MenuStackTest = MenuTest;

// Leaves the menu below active and visible but not interactable. CloseTopMenu must be turned off
// explicitly, since closing is the default.
const engine::Json Overlay = {{"CloseTopMenu", false}, {"HideTopMenu", false}};
// Deactivates the menu below but keeps its instance on the stack, so it can come back.
const engine::Json Hiding = {{"CloseTopMenu", false}, {"HideTopMenu", true}};

// What a menu opened over another does to it, by its flags, and how the one below comes back when it closes.
TEST_F(MenuStackTest, TheFlagsOfTheOpeningMenuCloseHideOrBlockTheOneBelow) {
    // Closed means the instance is gone, Hidden that its object is inactive, Blocked that it is
    // active but takes no input.
    enum class Below { Closed, Hidden, Blocked };
    struct Case {
        const char* what;
        engine::Json flags;
        Below below;
    };
    const Case cases[] = {
        {"closing (the default)", engine::Json::object(), Below::Closed},
        {"closing and hiding: close wins", {{"CloseTopMenu", true}, {"HideTopMenu", true}}, Below::Closed},
        {"hiding", Hiding, Below::Hidden},
        {"an overlay", Overlay, Below::Blocked},
    };
    for (const Case& c : cases) {
        InstallMenus({{"MenuA", {}}, {"MenuB", c.flags}});
        MenuA::Show();
        StepSeconds(0.5f);
        MenuB::Show();
        StepSeconds(1.0f);
        EXPECT_EQ(system->GetTopMenu(), MenuB::Instance()) << c.what;
        if (c.below == Below::Closed) {
            EXPECT_EQ(MenuA::Instance(), nullptr) << c.what;
            EXPECT_EQ(system->GetMenuCount(), 1) << c.what;
            // A closed menu can't come back, so this case ends here and clears up for the next
            // one.
            system->DestroyAll();
            Step();
            continue;
        }
        MenuA* below = MenuA::Instance();
        ASSERT_NE(below, nullptr) << c.what;
        EXPECT_EQ(system->GetMenuCount(), 2) << c.what;
        EXPECT_EQ(system->GetPrevMenu(), below) << c.what;
        // Activity is what tells a hidden menu from a blocked one; neither is interactable.
        EXPECT_EQ(below->GetSceneObject().ActiveSelf(), c.below == Below::Blocked) << c.what;
        EXPECT_FALSE(below->IsInteractable()) << c.what;

        // Drops the events of the opening, so the comparison below sees just what closing MenuB
        // causes.
        TakeEvents();
        MenuB::Close(true);
        if (c.below == Below::Blocked) {
            // Still fully shown, the menu below plays no tween: it only becomes interactable and completes.
            EXPECT_TRUE(below->IsInteractable()) << c.what;
            EXPECT_THAT(TakeEvents(), testing::ElementsAre("MenuA complete")) << c.what;
        }
        // A hidden menu gets time to show itself again, which is why these checks come after the
        // wait while the blocked one is checked at once.
        StepSeconds(0.5f);
        EXPECT_TRUE(below->GetSceneObject().ActiveSelf()) << c.what;
        EXPECT_FLOAT_EQ(below->Panel->Alpha(), 1.0f) << c.what;
        EXPECT_TRUE(below->IsInteractable()) << c.what;
        system->DestroyAll();
        Step();
    }
}

// The shared background shows for a menu with a background that shows no car; the background of the menu before
// fades out only after a menu that closed or hid that menu: an overlay leaves it as it was.
TEST_F(MenuStackTest, TheBackgroundFollowsTheLastMenuShownByItsFlags) {
    const engine::Json withBg = {{"HasBg", true}};
    struct Case {
        const char* what;
        engine::Json flags;
        // The background's alpha expected once MenuB is fully shown, starting from 1 under MenuA.
        float alpha;
    };
    const Case cases[] = {
        {"with a background", withBg, 1.0f},
        {"without one, closing", engine::Json::object(), 0.0f},
        {"with one and the car", {{"HasBg", true}, {"RenderCar", true}}, 0.0f},
        {"without one, hiding", Hiding, 0.0f},
        {"without one, an overlay", Overlay, 1.0f},
    };
    for (const Case& c : cases) {
        InstallMenus({{"MenuA", withBg}, {"MenuB", c.flags}}, {{"Bg", "ui_MenuBg"}});
        MenuA::Show();
        StepSeconds(0.5f);
        ASSERT_NE(system->Background(), nullptr);
        // The background must be opaque first, so that a 0 at the end is the work of MenuB.
        ASSERT_FLOAT_EQ(system->Background()->Texture()->Alpha(), 1.0f) << c.what;
        MenuB::Show();
        StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(system->Background()->Texture()->Alpha(), c.alpha) << c.what;
        system->DestroyAll();
        system->DestroyBg();
        Step();
    }
}

// The background object outlives the menu and is faded, not destroyed. The second case leaves
// CloseTopMenu at its default, on, so it still counts as a closing menu; the third turns it off
// and the background stays at alpha 1.
TEST_F(MenuStackTest, ClosingTheLastMenuFadesTheBackgroundUnlessItWasAnOverlay) {
    for (const auto& [flags, alpha] : {std::pair{engine::Json{{"HasBg", true}}, 0.0f},
                                       std::pair{engine::Json{{"HasBg", true}, {"HideTopMenu", true}}, 0.0f},
                                       std::pair{engine::Json{{"HasBg", true}, {"CloseTopMenu", false}}, 1.0f}}) {
        InstallMenus({{"MenuA", flags}}, {{"Bg", "ui_MenuBg"}});
        MenuA::Show();
        StepSeconds(0.5f);
        MenuA::Close();
        StepSeconds(0.5f);
        ASSERT_NE(system->Background(), nullptr);
        EXPECT_FLOAT_EQ(system->Background()->Texture()->Alpha(), alpha) << flags.dump();
        system->DestroyBg();
        Step();
    }
}

// One press takes away one menu: MenuB goes, and MenuA, hidden until then, returns and takes input
// again.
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
    // Before a menu is opened the UI is not busy, so the true result below comes from the running
    // tween.
    EXPECT_FALSE(MenuSystem::WaitForAction());
    MenuA::Show();
    StepSeconds(0.125f);
    EXPECT_FALSE(system->BackButtonActive());
    EXPECT_TRUE(MenuSystem::WaitForAction());
    // The press takes two frames, about 0.03 s, so at roughly 0.16 s it still falls inside the
    // 0.25 s tween and is ignored.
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
    // The show tween is over by now, so it is the IsPopup flag that keeps the UI busy.
    EXPECT_TRUE(MenuSystem::WaitForAction());
}

TEST_F(MenuStackTest, TheBackKeyDoesNothingWithAnEmptyStack) {
    InstallMenus({{"MenuA", {}}});
    MenuA::Show();
    StepSeconds(0.5f);
    MenuA::Close();
    // Forgets the events so far, so the final check would catch a menu reopened by the key.
    TakeEvents();
    PressBack();
    StepSeconds(0.5f);
    EXPECT_EQ(system->GetMenuCount(), 0);
    EXPECT_EQ(MenuA::Instance(), nullptr);
    EXPECT_TRUE(TakeEvents().empty()) << "no menu is opened or shown again";
}

TEST_F(MenuStackTest, AClosingAnimationKeepsTheBackKeyInactive) {
    InstallMenus({{"MenuA", {}}});
    MenuA::Show();
    StepSeconds(0.5f);
    MenuA::SmoothClose();
    // Two frames start the closing animation without finishing it, so Instance is still there to
    // be asked.
    Step(2);
    EXPECT_FALSE(system->BackButtonActive());
    EXPECT_FALSE(MenuA::Instance()->IsInteractable());
}

TEST_F(MenuStackTest, OpeningAStackedMenuAgainDoesNothing) {
    InstallMenus({{"MenuA", {}}});
    MenuA::Show();
    StepSeconds(0.5f);
    // Calls the menu system directly, because Show would take the reshow path for an open menu. A
    // menu already stacked and a null menu both leave the count at 1.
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
    // Gives a delayed close the chance to show up before the stack is checked.
    StepSeconds(0.1f);
    EXPECT_NE(MenuA::Instance(), nullptr);
    EXPECT_EQ(system->GetMenuCount(), 2);
}

// MenuA turns rendering on, MenuB asks for it to stay as it is and so makes no call, and MenuC,
// with neither flag, turns it off: three menus, two recorded states.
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
    // The frame after DestroyAll lets the destruction finish before Instance is read.
    Step();
    EXPECT_EQ(system->GetMenuCount(), 0);
    EXPECT_EQ(MenuA::Instance(), nullptr);
}

TEST_F(MenuStackTest, AShowDelayWaitsBeforeTheTween) {
    InstallMenus({{"MenuA", {}}});
    MenuA::Show(0.5f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(MenuA::Instance()->Panel->Alpha(), 0.0f);
    // 0.75 s have now passed: 0.5 s of delay plus 0.25 s, enough for the 225 ms fade.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(MenuA::Instance()->Panel->Alpha(), 1.0f);
}

} // namespace

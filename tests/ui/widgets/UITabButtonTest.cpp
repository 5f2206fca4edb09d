/*
 * Checks how tab buttons of one group hand over the active place between them. A menu object is
 * made first, Tab hangs buttons with the same group id under it, and direct OnClick calls then
 * move the selection. The active tab shows its selected sprite and is not interactable, so both
 * are checked together after a click.
 */
#include "ui/widgets/UITabButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UICollider.h"
#include "ui/menus/ITabMenu.h"
#include "ui/menus/MenuFixture.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <gtest/gtest.h>

namespace {

using Module::UI::UITabButton;

// Joins the recording menu to ITabMenu, so that the tabs' parent object carries a menu of the tab
// kind.
class TabsMenu : public menu_testing::RecordingMenu<TabsMenu, Module::UI::Main>, public Module::UI::ITabMenu {
public:
    static constexpr const char* TypeName = "TabsMenu";
};

class UITabButtonTest : public menu_testing::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        menuObject = &engine::SceneObject::Create("Tabs");
        menuObject->AddComponent<TabsMenu>();
    }
    UITabButton& Tab(const char* name) {
        engine::SceneObject& object = engine::SceneObject::Create(name);
        object.GetTransform().SetParent(&menuObject->GetTransform(), false);
        // Kept inactive while it is put together, so the button first becomes active with its
        // group, style and selected sprite already set.
        object.SetActive(false);
        object.AddComponent<UIOstrelSprite>();
        object.AddComponent<engine::UICollider>();
        auto& tab = object.AddComponent<UITabButton>();
        tab.tabGroupId = 1;
        tab.style.colorize = false;
        tab.style.scale = false; // clicks delivered at once
        tab.selected = &object.AddComponent<UIOstrelSprite>();
        object.SetActive(true);
        return tab;
    }
    // Set in SetUp and dereferenced by Tab, so a tab can be made only after SetUp has run.
    engine::SceneObject* menuObject = nullptr;
};

TEST_F(UITabButtonTest, TheClickedTabBecomesTheGroupsActiveOneAndTheOthersAreFreedAgain) {
    UITabButton& first = Tab("First");
    UITabButton& second = Tab("Second");
    Step();
    first.OnClick();
    EXPECT_FALSE(first.IsInteractable()) << "the active tab cannot be clicked again";
    EXPECT_TRUE(second.IsInteractable());
    EXPECT_TRUE(first.selected->IsEnabled());
    EXPECT_FALSE(second.selected->IsEnabled());
    Step();
    // Clicking the active tab again must leave it active rather than toggle it off.
    first.OnClick();
    EXPECT_FALSE(first.IsInteractable());
    Step();
    second.OnClick();
    EXPECT_TRUE(first.IsInteractable());
    EXPECT_FALSE(second.IsInteractable());
    EXPECT_FALSE(first.selected->IsEnabled());
    EXPECT_TRUE(second.selected->IsEnabled());
}

TEST_F(UITabButtonTest, ATabThatLeftItsGroupIsNeitherFreedNorToldOfTheNextClick) {
    UITabButton& first = Tab("First");
    UITabButton& second = Tab("Second");
    Step();
    first.OnClick();
    // Leaves while still the active tab. The click on the second tab would otherwise free the
    // first and hide its selected sprite, as in the test above; here both stay as they were.
    first.UnSubscribe();
    Step();
    second.OnClick();
    EXPECT_FALSE(first.IsInteractable()) << "the group has no current tab to free";
    EXPECT_TRUE(first.selected->IsEnabled()) << "a tab outside the group hears of no click";
    EXPECT_FALSE(second.IsInteractable()) << "the clicked tab is the group's current one";
    EXPECT_TRUE(second.selected->IsEnabled());
}

} // namespace

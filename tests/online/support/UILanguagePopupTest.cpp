/*
 * Opens the language popup from its prefab and checks the rows it builds and the two ways it
 * closes. The available languages and the current one live in the localization manager, which has
 * to be set before opening because the rows are built from it. Clicking a row changes the
 * manager's language and closes the popup, while the close button only closes it.
 */
#include "online/support/UILanguagePopup.h"
#include "../OnlineMenuTest.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "online/support/UILanguageRow.h"
#include "ui/localization/Manager.h"
#include "ui/menus/MenuSystem.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Module::Localization::Manager;
using Module::Online::UILanguagePopup;
using Module::Online::UILanguageRow;

// The content's language popup over the menu root.
class UILanguagePopupTest : public online_tests::OnlineMenuTest {
protected:
    UILanguagePopupTest() : OnlineMenuTest(std::vector<std::string>{}) {}

    // Two frames pass between creating the popup and reading it, so that its start has run. The
    // static current must then point at this very instance.
    UILanguagePopup& Open() {
        engine::SceneObject& popup = engine::Instantiate(*engine::Prefab::Load("ui_LanguagePopup"),
                                                         Module::UI::MenuSystem::Instance()->RootTransform());
        Step(2);
        EXPECT_EQ(UILanguagePopup::current.Get(), popup.GetComponent<UILanguagePopup>());
        return *UILanguagePopup::current;
    }
    static std::vector<UILanguageRow*> Rows(const UILanguagePopup& popup) {
        return popup.GetSceneObject().FindAllInChildren<UILanguageRow>(true);
    }
};

TEST_F(UILanguagePopupTest, TheLanguagesAreSortedWithTheCurrentOneMarked) {
    Manager::SetLanguage("FR");
    // The codes are given out of order, so the sorted result below cannot come from keeping the
    // list as it was.
    Manager::Instance().languages = {"TR", "EN", "DE", "FR"};
    UILanguagePopup& popup = Open();
    std::vector<std::string> codes;
    for (const UILanguageRow* row : Rows(popup)) {
        codes.push_back(row->lang);
        EXPECT_EQ(row->selected->ActiveSelf(), row->lang == "FR") << row->lang;
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"DE", "EN", "FR", "TR"}));
    // DE sorts first, and its label is in German although the current language is French: a row
    // names its language in that language.
    EXPECT_EQ(Rows(popup)[0]->button->label->Text(), "Deutsch");
}

TEST_F(UILanguagePopupTest, ARowSwitchesTheLanguageAndClosesThePopup) {
    Manager::SetLanguage("EN");
    UILanguagePopup& popup = Open();
    // Rows returns a separate vector, so the click does not disturb the iteration. The loop still
    // reads the rows after the clicked one, which relies on the popup not being destroyed within
    // the click itself.
    for (UILanguageRow* row : Rows(popup)) {
        if (row->lang == "TR") {
            row->button->OnClickListener.Invoke();
        }
    }
    Step(2);
    EXPECT_EQ(Manager::Language(), "TR");
    // The reference must read as null once the popup is gone, so a later popup can take its place.
    EXPECT_EQ(UILanguagePopup::current.Get(), nullptr);
}

TEST_F(UILanguagePopupTest, TheCloseButtonKeepsTheLanguage) {
    Manager::SetLanguage("EN");
    UILanguagePopup& popup = Open();
    popup.closeButton->OnClickListener.Invoke();
    Step(2);
    EXPECT_EQ(Manager::Language(), "EN");
    EXPECT_EQ(UILanguagePopup::current.Get(), nullptr);
}

} // namespace

/*
 * Checks the page that shows a titled text, such as licences or a change log, over the menus. The
 * fixture supplies the texts through an online service backed by a map, opens MenuA beneath and
 * drops the events of that opening, so a test sees just what its own steps cause. The tests open a
 * page with ShowContent, step until its animation has run, and then read the page's widgets. They
 * also cover what lies under the page: the consent screen it returns to and the shared background
 * it clears in the boot scene.
 */
#include "ui/overlays/PopupContentMenu.h"

#include "engine/core/SceneManager.h"
#include "engine/device/Application.h"
#include "engine/ui/UIScrollView.h"
#include "ui/overlays/OverlayFixture.h"
#include "ui/services/OnlineServices.h"
#include "ui/widgets/Links.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Module::UI::PopupContentMenu;

// Stands for the store's advertising-consent screen, whose template the menu table lists.
class ConsentScreen : public menu_testing::RecordingMenu<ConsentScreen, Module::UI::Main> {
public:
    static constexpr const char* TypeName = "AdsConsentScreen";
};

class ContentServices : public UiOnlineServices {
public:
    std::map<ContentType, std::string> pages;
    // A missing page clears the text and returns false, so whatever the caller's string held
    // before cannot appear on the page.
    bool GetContent(ContentType type, std::string& text) override {
        auto page = pages.find(type);
        text = page == pages.end() ? std::string() : page->second;
        return page != pages.end();
    }
};

class PopupContentMenuTest : public overlay_testing::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // The menus' show tweens run on game time.
        engine::Time::SetTimeScale(1.0f);
        // The template finds its component class by the registered name, so this has to come
        // before the consent screen is first shown.
        engine::ComponentRegistry::Register<ConsentScreen>(ConsentScreen::TypeName);
        AddTemplate("MenuA", MenuTemplate("MenuA"));
        auto assets = std::make_unique<Module::UI::MenuAssets>();
        assets->Deserialize(
            {{"Bg", "ui_MenuBg"}, {"menus", {"MenuA", "menu_AdsConsentScreen", "menu_PopupContentMenu"}}});
        engine::Resources::Adopt<Module::UI::MenuAssets>(Module::UI::MenuAssets::assetName, std::move(assets));
        content.pages[ContentType::Licenses] = "Fonts: DejaVu";
        content.pages[ContentType::Changes] = "[ff0000]1.42[-]: [url=https://elsewhere.example]news[/url]";
        UiOnlineServices::Install(&content);
        EnterMenuScene();
        menu_testing::MenuA::Show();
        Step(30);
        TakeEvents();
    }
    void TearDown() override {
        UiOnlineServices::Install(nullptr);
        OverlayTest::TearDown();
    }

    // Dereferences the instance without a check, so use it only while a page is open.
    static PopupContentMenu& Page() { return *PopupContentMenu::Instance(); }
    static bool Shown(const engine::SceneObject& object) { return object.ActiveSelf(); }

    ContentServices content;
};

TEST_F(PopupContentMenuTest, ALicencePageShowsItsTitleInUpperCaseAndScrollsWithoutTabs) {
    PopupContentMenu::ShowContent(ContentType::Licenses, "Licences");
    Step(30);
    ASSERT_NE(PopupContentMenu::Instance(), nullptr);
    EXPECT_EQ(Page().title->Text(), "LICENCES");
    EXPECT_EQ(Page().content->Text(), "Fonts: DejaVu");
    EXPECT_FALSE(Shown(*Page().tabs));
    EXPECT_FALSE(Shown(*Page().cookieBar));
    ASSERT_NE(Page().ScrollView(), nullptr);
    EXPECT_TRUE(Page().ScrollView()->IsEnabled());
}

TEST_F(PopupContentMenuTest, ThePrivacyPageShowsItsTabsTheTermsTabOpensTheTermsAndAMissingTextLeavesItEmpty) {
    std::vector<std::string> opened;
    // The opener writes into the local vector, so the previous one must be back in place before
    // this test returns. The checks in between are EXPECTs, which carry on after a failure, so the
    // restore is still reached.
    auto previous = engine::Application::SetUrlOpener([&opened](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    PopupContentMenu::ShowContent(ContentType::Privacy, "Privacy");
    Step(30);
    EXPECT_TRUE(Shown(*Page().tabs));
    // The fixture has no Privacy page, so the service reports none and the label stays empty.
    EXPECT_EQ(Page().content->Text(), "");
    Page().termsTab->OnClickListener.Invoke();
    EXPECT_EQ(opened, std::vector<std::string>{Module::UI::Links::TermsUrl()});
    engine::Application::SetUrlOpener(previous);
}

TEST_F(PopupContentMenuTest, TheDownloadedChangeLogIsShownLiterallyAndAShortPageDoesNotScroll) {
    // The last argument switches scrolling off. The licence test leaves it out and gets an enabled
    // scroll view.
    PopupContentMenu::ShowContent(ContentType::Changes, "Changes", false);
    Step(30);
    UIOstrelLabel& label = *Page().content;
    EXPECT_EQ(label.Text(), content.pages[ContentType::Changes]);
    EXPECT_FALSE(label.SupportEncoding()) << "its markup is text, so its link is no link";
    EXPECT_FALSE(Page().ScrollView()->IsEnabled());
    EXPECT_TRUE(Page().ScrollView()->Panel()->widgetsAreStatic);
}

TEST_F(PopupContentMenuTest, AnOpenPageKeepsItsTitleAndText) {
    PopupContentMenu::ShowContent(ContentType::Licenses, "Licences");
    Step(30);
    // A request while a page is open changes neither title nor text, so a caller that wants other
    // content has to close the page first.
    PopupContentMenu::ShowContent(ContentType::Changes, "Changes");
    Step(30);
    EXPECT_EQ(Page().title->Text(), "LICENCES");
    EXPECT_EQ(Page().content->Text(), "Fonts: DejaVu");
}

TEST_F(PopupContentMenuTest, OpenedOverTheConsentScreenTheBackKeyGoesBackToTheConsentScreen) {
    ConsentScreen::Show();
    Step(30);
    TakeEvents();
    PopupContentMenu::ShowContent(ContentType::Licenses, "Licences");
    Step(30);
    EXPECT_EQ(ConsentScreen::Instance(), nullptr) << "the consent screen is closed while the page shows";
    EXPECT_TRUE(PopupContentMenu::fromAdConsent);
    // Clears the events so far, so that the loop below looks at those of the back key alone.
    TakeEvents();
    PressBack();
    // Long enough for two transitions in a row, the page closing and the consent screen opening
    // again.
    Step(60);
    EXPECT_EQ(PopupContentMenu::Instance(), nullptr);
    ASSERT_NE(ConsentScreen::Instance(), nullptr);
    EXPECT_FALSE(PopupContentMenu::fromAdConsent);
    for (const std::string& event : TakeEvents()) {
        EXPECT_EQ(event.find("MenuA"), std::string::npos) << "the menu beneath is not shown again: " << event;
    }
}

TEST_F(PopupContentMenuTest, ClosingThePageInTheBootSceneRemovesTheSharedBackground) {
    PopupContentMenu::ShowContent(ContentType::Licenses, "Licences");
    Step(30);
    system->CreateMenuBg();
    ASSERT_NE(system->Background(), nullptr);
    // The scene changes before the close, because the background is removed according to the scene
    // that is active when the page closes.
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene(engine::SceneManager::SceneNameAt(0)));
    PopupContentMenu::Close();
    Step(2);
    EXPECT_EQ(system->Background(), nullptr);
}

} // namespace

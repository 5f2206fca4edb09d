/*
 * Checks which addresses the link widgets build and which of them reach the browser. A recording
 * opener takes the browser's place, so each test compares the list of opened addresses, including
 * order and repeats. LinksTest covers the address rules, the confirmation popup and the buttons,
 * while ShowContentFromURLTest adds a touch screen and taps on links inside label text.
 */
#include "ui/widgets/Links.h"

#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "engine/device/Application.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "support/LogCapture.h"
#include "ui/localization/Manager.h"
#include "ui/localization/Strings.h"
#include "ui/overlays/OverlayFixture.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/widgets/DestroyOnClick.h"
#include "ui/widgets/GoToAgreementButton.h"
#include "ui/widgets/LinkSettings.h"
#include "ui/widgets/PrivacyPolicyButton.h"
#include "ui/widgets/ShowContentFromURL.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Module::UI::Links;
using Module::UI::LinkSettings;
using Module::UI::PopupMenu;

class LinksTest : public overlay_testing::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        auto assets = std::make_unique<Module::UI::MenuAssets>();
        // Lists the popup's prefab among the menus, since the confirmation tests need a PopupMenu
        // that can be opened.
        assets->Deserialize({{"menus", {"menu_PopupMenu"}}});
        engine::Resources::Adopt<Module::UI::MenuAssets>(Module::UI::MenuAssets::assetName, std::move(assets));
        // Records the address and reports success instead of leaving the test. The opener is
        // static and captures this fixture, so TearDown must put the previous one back before the
        // fixture is gone.
        previousOpener = engine::Application::SetUrlOpener([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
        // Fixes the language so that the publisher addresses end in a known "l=DE".
        Module::Localization::Manager::SetLanguage("DE");
    }
    void TearDown() override {
        engine::Application::SetUrlOpener(previousOpener);
        OverlayTest::TearDown();
    }

    // Invokes the listener directly, which skips touch input and the button's own click delay.
    static void Press(const engine::Ref<Module::UI::UIOstrelButton>& button) { button->OnClickListener.Invoke(); }
    // Gives the popup time to close and its answer to take effect before the opened addresses are
    // checked.
    static void Settle() { StepSeconds(0.6f); }

    std::vector<std::string> opened;
    engine::Application::UrlOpener previousOpener;
};

TEST_F(LinksTest, ThePublisherPagesAreTheSettingsBaseAddressWithThePathAndTheLanguage) {
    // Read from the settings rather than written out here, so the content's address can change
    // without breaking the test, as long as it stays on https.
    const std::string base = LinkSettings::Instance().publisherUrl;
    ASSERT_EQ(base.rfind("https://", 0), 0U) << "the content's base address is a secure one";
    EXPECT_EQ(Links::PrivacyUrl(), base + "/privacy?l=DE");
    EXPECT_EQ(Links::TermsUrl(), base + "/terms?l=DE");
}

TEST_F(LinksTest, AnInsecureOrMissingBaseAddressOpensNothing) {
    for (const char* address : {"http://www.trelune.example", "javascript:alert(1)", ""}) {
        testing_support::LogCapture log;
        LinkSettings::Instance().Deserialize({{"publisherUrl", address}});
        EXPECT_EQ(Links::PrivacyUrl(), "") << address;
        // Passing the result on covers the whole path: a refused base address must neither yield a
        // page address nor open anything.
        Links::OpenURL(Links::PrivacyUrl());
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(LinksTest, TheConfirmationOpensTheAddressAndCancellingOpensNothing) {
    Links::AskOpenURL("https://www.trelune.example/privacy?l=DE");
    Step();
    ASSERT_NE(PopupMenu::Instance(), nullptr);
    EXPECT_EQ(PopupMenu::Instance()->title->Text(), Strings::Localize("Dialog.Title.Info"));
    Press(PopupMenu::Instance()->buttonNegative);
    Settle();
    EXPECT_TRUE(opened.empty());

    // Asks again after the cancelled popup has settled, so the address opened below can only come
    // from this second answer.
    Links::AskOpenURL("https://www.trelune.example/privacy?l=DE");
    Step();
    Press(PopupMenu::Instance()->buttonPositive);
    Settle();
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.trelune.example/privacy?l=DE"});
}

TEST_F(LinksTest, OnlyHttpHttpsAndMailtoAddressesReachTheBrowser) {
    testing_support::LogCapture log;
    // The first three are expected to open, in this order. The last one has an allowed scheme but
    // is refused for the space in it.
    for (const char* address : {"https://a.example/x", "http://a.example/x", "mailto:help@a.example",
                                "file:///etc/passwd", "javascript:alert(1)", "https://a.example/x y"}) {
        Links::OpenURL(address);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://a.example/x", "http://a.example/x", "mailto:help@a.example"}));
}

TEST_F(LinksTest, ThePrivacyButtonAsksAndTheAgreementButtonsOpenAtOnceAfterDestroyingTheirTarget) {
    engine::SceneObject& privacyObject = engine::SceneObject::Create("Privacy");
    auto& privacy = privacyObject.AddComponent<Module::UI::PrivacyPolicyButton>();
    privacy.ButtonClick();
    Step();
    EXPECT_NE(PopupMenu::Instance(), nullptr);
    EXPECT_TRUE(opened.empty());

    engine::SceneObject& consent = engine::SceneObject::Create("Consent");
    engine::SceneObject& termsObject = engine::SceneObject::Create("Terms");
    // Sits on the same object as the agreement button, whose click is expected to destroy this
    // target as well as open its page.
    auto& destroyer = termsObject.AddComponent<Module::UI::DestroyOnClick>();
    destroyer.destroyObj = &consent;
    auto& terms = termsObject.AddComponent<Module::UI::GoToAgreementButton>();
    terms.ButtonClick();
    Step();
    // The reference turns false once its object is destroyed, so this tests the destruction and
    // not a cleared field.
    EXPECT_FALSE(destroyer.destroyObj) << "the agreement button's target is gone";
    auto& privacyPage = engine::SceneObject::Create("PrivacyPage").AddComponent<Module::UI::GoToAgreementButton>();
    // The flag picks the page: the first button left it at its default and opened the terms, this
    // one opens the privacy page. Neither waits for a confirmation.
    privacyPage.isPrivacy = true;
    privacyPage.ButtonClick();
    EXPECT_EQ(opened, (std::vector<std::string>{Links::TermsUrl(), Links::PrivacyUrl()}));
}

class ShowContentFromURLTest : public LinksTest {
protected:
    // A touch screen: the UI root's camera on a 1280 x 720 display.
    void SetUp() override {
        LinksTest::SetUp();
        auto platform = std::make_shared<engine::NullPlatform>();
        // A display 720 pixels high with a manual height of 720 makes one UI unit equal one pixel,
        // so the tap offsets below can be given in label units.
        platform->SetDrawableSize(1280, 720);
        engine::Platform::SetBackend(platform);
        engine::SceneObject& rootObject = system->RootTransform()->GetSceneObject();
        rootObject.GetComponent<engine::UIRoot>()->SetManualHeight(720);
        rootObject.AddComponent<engine::UICamera>();
        Step();
    }

    // A wide label on the screen's centre line whose first words are the text's link.
    UIOstrelLabel& LinkedLabel(const std::string& text) {
        engine::SceneObject& page = engine::SceneObject::Create("Page");
        page.GetTransform().SetParent(system->RootTransform(), false);
        page.AddComponent<engine::UIPanel>();
        engine::SceneObject& object = engine::SceneObject::Create("Agreement");
        object.GetTransform().SetParent(&page.GetTransform(), false);
        auto& label = object.AddComponent<UIOstrelLabel>();
        // Centred and 600 wide, the label runs from -300 to 300, and left alignment puts its first
        // words at -300. A tap at -290 therefore hits the link, while 250 is still on the label
        // but past the link.
        label.SetDimensions(600, 40);
        label.SetAlignment(engine::UILabel::Alignment::Left);
        label.SetText(text);
        object.AddComponent<engine::UICollider>();
        object.AddComponent<Module::UI::ShowContentFromURL>();
        Step();
        return label;
    }
    // Takes an offset from the screen's centre at (640, 360). The step between touch and release
    // puts them in separate frames, so the UI sees a press and then a click.
    void Tap(float x) {
        input->BeginTouch(0, {640.0f + x, 360.0f});
        Step();
        input->EndTouch(0);
        Step();
    }
};

TEST_F(ShowContentFromURLTest, OnlyTheGamesPrivacyLinkAsksAndOtherWordsOrLinksDoNothing) {
    LinkedLabel("[url=privacy]Privacy[/url] and more words after the link");
    Tap(250.0f);
    EXPECT_EQ(PopupMenu::Instance(), nullptr) << "a click outside the link does nothing";
    Tap(-290.0f);
    ASSERT_NE(PopupMenu::Instance(), nullptr);
    Press(PopupMenu::Instance()->buttonPositive);
    Settle();
    // The address comes from Links and not from the label: the link text holds just the word
    // "privacy".
    EXPECT_EQ(opened, std::vector<std::string>{Links::PrivacyUrl()});
}

TEST_F(ShowContentFromURLTest, ALinkToAnyOtherAddressIsNeverOpened) {
    LinkedLabel("[url=https://elsewhere.example]Elsewhere[/url] and more words after the link");
    Tap(-290.0f);
    // One more frame, so that a popup opened late would still be noticed.
    Step();
    EXPECT_EQ(PopupMenu::Instance(), nullptr);
    EXPECT_TRUE(opened.empty());
}

} // namespace

/*
 * Opens the main menu over saves in different stages of play and checks what the narrator says,
 * which buttons are locked and which dialogs follow. Flags in PlayerDB set before opening choose
 * the path: a new player is guided to the career, a versus player is welcomed, and one who has
 * raced a career may be asked for a rating. Time is stepped by hand, so the narrator's delays and
 * holds can be hit closely. Button locking and the narrator are global state shared with other
 * screens, and the lock is released after each test.
 */
#include "online/menus/MainMenu.h"
#include "../OnlineMenuTest.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMessages.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Transform.h"
#include "engine/device/Application.h"
#include "online/menus/MailBadge.h"
#include "online/menus/RateUsMenu.h"
#include "ui/localization/Strings.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/widgets/TutorialHost.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Module::Online::MailBadge;
using Module::Online::MainMenu;
using Module::UI::TutorialHost;
using Module::UI::UIOstrelButton;

// The main menu built from its content template, with the narrator, the dialog and the rating request.
class MainMenuTest : public online_tests::OnlineMenuTest {
protected:
    // The exit question and the rating request are opened by the main menu itself, so their
    // templates have to be listed beside its own.
    MainMenuTest()
        : OnlineMenuTest(MenuTable{engine::Json{{"HostPrefab", "ui_TutorialHost"},
                                                {"NotifyPrefab", "ui_Notify"},
                                                {"menus", {"menu_MainMenu", "menu_PopupMenu", "menu_RateUsMenu"}}}}) {}

    void SetUp() override {
        OnlineMenuTest::SetUp();
        // The greeting tests search the narrator's text for this name to prove that the player's
        // name was filled in.
        PlayerDB::User().SetUsername("Mira");
    }
    void TearDown() override {
        // The lock is static and the guided path sets it, so a test that stops early would
        // otherwise leave the next one with locked buttons.
        UIOstrelButton::Locked = false;
        OnlineMenuTest::TearDown();
    }

    static MainMenu* Open() {
        MainMenu::Show();
        StepSeconds(1.0f);
        return MainMenu::Instance();
    }
    // Gives an empty string when no narrator is open or it has no label, so a comparison fails
    // with a readable message instead of a crash.
    static std::string Narrated() {
        TutorialHost* host = TutorialHost::current.Get();
        return host && host->msg ? host->msg->Text() : std::string();
    }
    static void Click(UIOstrelButton& button) { button.OnClickListener.Invoke(); }
};

// Nothing is set in the save beyond the name, and that is what selects the guided path.
TEST_F(MainMenuTest, ANewPlayerIsGuidedToTheCareerWithTheButtonsLocked) {
    MainMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(TutorialHost::current.Get(), nullptr);
    EXPECT_NE(Narrated().find("Mira"), std::string::npos) << Narrated();
    EXPECT_TRUE(UIOstrelButton::Locked);
    // Well below the 100 s the message is held, so a lock that ran out by itself early would be
    // noticed.
    StepSeconds(30.0f);
    EXPECT_TRUE(UIOstrelButton::Locked) << "the narrator holds its message for 100 s";

    // Following the guidance is what ends it: the click releases the lock and takes the narrator
    // away.
    Click(*menu->careerButton);
    StepSeconds(1.0f);
    EXPECT_FALSE(UIOstrelButton::Locked);
    EXPECT_EQ(TutorialHost::current.Get(), nullptr);
}

TEST_F(MainMenuTest, APlayerWhoseDataWasDeletedIsGreetedAsAnOldPlayer) {
    // A deletion time 100 s in the past is enough to change the greeting; the rest of the save is
    // that of a new player.
    PlayerDB::User().dataDeletedTime = Now - 100;
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Narrated(), Strings::Localize("Host.OldPlayerFirstPlay"));
}

TEST_F(MainMenuTest, AVersusPlayerIsWelcomedOnceWithTwoMessages) {
    PlayerDB::Misc().tutorialVsPlay = true;
    MainMenu::Show();
    // Shorter than the second that Open waits, so the narrator is caught before the delay for the
    // first welcome has passed.
    StepSeconds(0.5f);
    ASSERT_NE(TutorialHost::current.Get(), nullptr);
    EXPECT_FALSE(UIOstrelButton::Locked) << "the welcome is not awaited";
    // The extra 0.2 s puts the clock just inside the first message; adding its hold time next
    // lands just inside the second.
    StepSeconds(MainMenu::WelcomeDelay + 0.2f);
    EXPECT_NE(Narrated().find("Mira"), std::string::npos) << Narrated();
    StepSeconds(MainMenu::Welcome1Hold);
    EXPECT_EQ(Narrated(), Strings::Localize("Host.Welcome2"));
    // The flag must still be unset here: it is written after the second message has had its time,
    // not when the welcome begins.
    EXPECT_FALSE(PlayerDB::Misc().tutorialPathToGlory);
    StepSeconds(MainMenu::Welcome2Hold + 1.0f);
    EXPECT_TRUE(PlayerDB::Misc().tutorialPathToGlory);
    EXPECT_EQ(Module::UI::UIHighlightButton::instance.Get(), MainMenu::Instance()->careerButton.Get());

    // Switching the menu off and on makes it show again without building a new one. The flag set
    // above now keeps the welcome away.
    MainMenu::Instance()->GetSceneObject().SetActive(false);
    MainMenu::Instance()->GetSceneObject().SetActive(true);
    StepSeconds(1.0f);
    EXPECT_EQ(TutorialHost::current.Get(), nullptr) << "a later showing welcomes no more";
}

TEST_F(MainMenuTest, BackWithTheNarratorOpenAdvancesIt) {
    PlayerDB::Misc().tutorialVsPlay = true;
    MainMenu::Show();
    // The same moment as in the welcome test, 0.5 + 0.2 s past the delay, with the first message
    // showing.
    StepSeconds(MainMenu::WelcomeDelay + 0.7f);
    ASSERT_NE(TutorialHost::current.Get(), nullptr);
    MainMenu::Instance()->OnBackPressed();
    StepSeconds(0.5f);
    EXPECT_EQ(Narrated(), Strings::Localize("Host.Welcome2"));
    EXPECT_EQ(Module::UI::PopupMenu::Instance(), nullptr) << "no exit question";
}

TEST_F(MainMenuTest, TheExitQuestionSavesToDiskBeforeTheGameEnds) {
    // A career already played keeps the guiding narrator away; with it open, Back would advance
    // the narrator and not ask about leaving.
    PlayerDB::Games().pathToGloryPlayed = true;
    MainMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    // Changed after the menu opened, so a save made before this point cannot contain the amount.
    PlayerDB::Inventory().cash = 4321;
    menu->OnBackPressed();
    StepSeconds(1.0f);
    Module::UI::PopupMenu* dialog = Module::UI::PopupMenu::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Popup()->Title(), "Dialog.Title.Exit");
    EXPECT_EQ(dialog->Popup()->PositiveButtonText(), "Button.EXIT");
    dialog->buttonPositive->OnClickListener.Invoke();
    StepSeconds(1.0f);
    EXPECT_TRUE(engine::Application::QuitRequested());
    // The copy in memory is wiped before loading, so 4321 can come back from the disk alone.
    PlayerDB::Inventory().cash = 0;
    PlayerDB::Load("test");
    EXPECT_EQ(PlayerDB::Inventory().cash, 4321) << "the save reached the disk";
}

TEST_F(MainMenuTest, TheMailBadgeCountsUnreadMessages) {
    EXPECT_EQ(MailBadge::CountText(0), "");
    EXPECT_EQ(MailBadge::CountText(7), "7");
    EXPECT_EQ(MailBadge::CountText(99), "99");
    // Two digits are the most the badge spells out: 99 is still exact, 100 turns into a capped
    // text.
    EXPECT_EQ(MailBadge::CountText(100), "99+");
    PlayerDB::Games().pathToGloryPlayed = true;
    MainMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->mail.Get(), nullptr);
    const engine::Transform& badge = menu->mail->GetTransform();
    // The badge object itself stays active and its first child is what is switched on and off.
    EXPECT_FALSE(badge.GetChild(0)->GetSceneObject().ActiveSelf()) << "hidden without unread messages";
    ::PlayerMessageData message;
    message.type = 3;
    message.dataId = 1;
    message.summary = "Hello";
    message.receiveDate = Now;
    PlayerDB::Messages().messages.push_back(message);
    // The message was pushed straight into the list, past the inbox code, so the event that makes
    // the badge recount has to be raised by hand.
    PlayerDB::OnMessageReceived();
    EXPECT_TRUE(badge.GetChild(0)->GetSceneObject().ActiveSelf());
    EXPECT_EQ(menu->mail->GetSceneObject().FindInChildren<UIOstrelLabel>(true)->Text(), "1");
}

TEST_F(MainMenuTest, BeforeTheFirstCareerRaceNoRatingIsAskedAndThePrivacyButtonStaysHidden) {
    // High enough to make a rating due, as the next test confirms, so the missing career race is
    // what holds the request back here.
    PlayerMiscData::rateCounter = 100;
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Module::Online::RateUsMenu::Instance(), nullptr);
    EXPECT_FALSE(MainMenu::Instance()->privacyPolicyButton->ActiveSelf());
}

TEST_F(MainMenuTest, ARatingIsAskedOnlyAfterTheFirstCareerRace) {
    PlayerMiscData::rateCounter = 100;
    PlayerDB::Games().pathToGloryPlayed = true;
    // Checked beforehand so that a missing rating menu points to the main menu and not to a save
    // in which no rating was due.
    ASSERT_TRUE(PlayerDB::Misc().ShouldAskRateUs());
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(MainMenu::Instance()->privacyPolicyButton->ActiveSelf());
    EXPECT_NE(Module::Online::RateUsMenu::Instance(), nullptr);
}

} // namespace

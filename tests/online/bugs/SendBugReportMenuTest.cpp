/*
 * Checks the form for writing a bug report: its address rule, its two text fields with the
 * character counter, and the refusals of its send button. Text reaches the form as it would from
 * the platform: a button opens the shared TextEntry, the test fills and ends it, and the form
 * picks the result up in the following frames. Since that entry is static, it is closed after each
 * test of the fixture.
 */
#include "online/bugs/SendBugReportMenu.h"
#include "../OnlineMenuTest.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerBugReports.h"
#include "engine/device/TextEntry.h"
#include "foundation/time/UTCTime.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::TextEntry;
using Module::Online::SendBugReportMenu;

// The bug-report form built from its content template; the platform's text entry is scripted.
class SendBugReportMenuTest : public online_tests::OnlineMenuTest {
protected:
    SendBugReportMenuTest() : OnlineMenuTest("menu_SendBugReportMenu") {}
    void TearDown() override {
        // Closed before the base class tears down, so an entry left open does not carry over into
        // the next test.
        TextEntry::Close();
        OnlineMenuTest::TearDown();
    }

    static SendBugReportMenu& Open() {
        SendBugReportMenu::Show();
        StepSeconds(1.0f);
        return *SendBugReportMenu::Instance();
    }

    // Clicks the button, then types the text into the entry it opened and ends it.
    static TextEntry::Options Type(Module::UI::UIOstrelButton& button, const std::string& text, bool done = true) {
        button.OnClickListener();
        Step();
        EXPECT_TRUE(TextEntry::IsOpen());
        // The options are copied while the entry is still open, so they describe the request of
        // this very button.
        const TextEntry::Options options = TextEntry::CurrentOptions();
        TextEntry::SetText(text);
        TextEntry::End(done);
        Step(2);
        return options;
    }
};

// Blank text counts as no address, and spaces around an address are ignored. Refused are a
// one-letter ending, a domain without a dot, a space inside and a missing name before the @ sign.
TEST(SendBugReportMenuEmail, AnEmptyOrPlausibleAddressIsValid) {
    const std::pair<const char*, bool> rows[] = {
        {"", true},
        {"   ", true},
        {" ana@example.com ", true},
        {"a.b+c@mail.example.org", true},
        {"ana@example.c", false},
        {"ana@example", false},
        {"ana example@x.com", false},
        {"@example.com", false},
    };
    for (const auto& [address, valid] : rows) {
        EXPECT_EQ(SendBugReportMenu::IsEmailValid(address), valid) << "'" << address << "'";
    }
}

// The counter works on the trimmed text with its markup characters: "[b]it stalls[/b] at the
// start" has 29, and 500 - 29 = 471. Counting the spaces and the line break around it would give
// 467.
TEST_F(SendBugReportMenuTest, TheProblemIsTypedTrimmedAndCounted) {
    SendBugReportMenu& form = Open();
    EXPECT_EQ(form.chars->Text(), "500 characters left");
    EXPECT_EQ(form.msg->Text(), "") << "the labels start empty";

    const TextEntry::Options options = Type(*form.msgButton, "  [b]it stalls[/b] at the start\n ");
    EXPECT_TRUE(options.multiLine);
    EXPECT_EQ(options.maxUnits, 500u);
    EXPECT_EQ(form.msg->Text(), "[b]it stalls[/b] at the start");
    EXPECT_EQ(form.chars->Text(), "471 characters left");
}

TEST_F(SendBugReportMenuTest, TheAddressIsTypedOnOneLineAndKeptEvenWhenCancelled) {
    SendBugReportMenu& form = Open();
    // Ending with done false stands for a cancelled entry; the text typed so far is taken all the
    // same.
    const TextEntry::Options options = Type(*form.emailButton, " ana@example.com ", false);
    EXPECT_EQ(options.layout, TextEntry::Layout::Email);
    EXPECT_FALSE(options.multiLine);
    EXPECT_EQ(options.maxUnits, 150u);
    EXPECT_EQ(form.email->Text(), "ana@example.com");
}

// The two refusals are tried apart. The first click has no problem text; before the second, a text
// is typed, so that only the time since the last send can hold it back. A form still active
// afterwards is the sign of a refusal.
TEST_F(SendBugReportMenuTest, ASendIsRefusedWithoutProblemOrTooSoonAfterTheLastOne) {
    SendBugReportMenu& form = Open();
    form.sendButton->OnClickListener();
    Step();
    EXPECT_TRUE(SendBugReportMenu::IsActive()) << "no problem text";

    Type(*form.msgButton, "it stalls");
    PlayerDB::Bugs().lastBugReportSend = UTCTime::Time() - 300;
    form.sendButton->OnClickListener();
    StepSeconds(1.0f);
    EXPECT_TRUE(SendBugReportMenu::IsActive()) << "five minutes after a numbered send";
}

// Text handed over by code is shown as it is, brackets included, and does not move the counter: 25
// characters are in, yet it still reads 500.
TEST_F(SendBugReportMenuTest, OpenedWithAMessageTheProblemIsWrittenAndTheCounterLeft) {
    SendBugReportMenu::OpenWithMessage("Something went wrong: [x]");
    StepSeconds(1.0f);
    SendBugReportMenu& form = *SendBugReportMenu::Instance();
    EXPECT_EQ(form.msg->Text(), "Something went wrong: [x]");
    EXPECT_EQ(form.chars->Text(), "500 characters left");
}

} // namespace

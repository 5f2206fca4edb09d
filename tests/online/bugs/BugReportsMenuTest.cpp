/*
 * Checks the player's list of bug reports through the real menu. A test puts reports, and
 * sometimes inbox messages, into PlayerDB first, then opens the menu, lets a second of frames pass
 * and reads the widgets of the rows. The seeding has to come before the opening, because the rows
 * are built from what is stored by then. Rows are found through the grid around the menu's own
 * node, and clicks call the button listeners directly. One test enters through the inbox and
 * another closes the list through the race services.
 */
#include "online/bugs/BugReportsMenu.h"
#include "../OnlineMenuTest.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerBugReports.h"
#include "data/records/PlayerMessages.h"
#include "engine/core/Transform.h"
#include "online/bugs/BugReportNode.h"
#include "online/inbox/MessageNode.h"
#include "online/inbox/MessagesMenu.h"
#include "online/inbox/PlayerMessageData.h"
#include "online/services/OnlineRaceServices.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Module::Online::BugReportNode;
using Module::Online::BugReportsMenu;

// Report times are written as offsets from this value, so a larger offset means an older report.
constexpr std::int64_t Now = 1'900'000'000;

// The defaults describe an open case: an answer date of 0, no answer text and nothing new. It is
// the answer date that makes a case answered, so a report may be answered with an empty text, as
// case 4 below is.
BugReportData Report(std::int32_t id, const std::string& problem, std::int64_t sent, std::int64_t answered = 0,
                     const std::string& answer = "", bool isNew = false) {
    BugReportData report;
    report.id = id;
    report.problem = problem;
    report.userMsgDate = sent;
    report.devMsgDate = answered;
    report.devMsg = answer;
    report.isNew = isNew;
    return report;
}

// The report list built from its content template, over the player's stored reports.
class BugReportsMenuTest : public online_tests::OnlineMenuTest {
protected:
    // The inbox template is needed as well, since one test reaches the list by way of
    // MessagesMenu.
    BugReportsMenuTest() : OnlineMenuTest(std::vector<std::string>{"menu_BugReportsMenu", "menu_MessagesMenu"}) {}

    // The result is null when the menu did not come up, so callers assert on it before reading its
    // parts.
    static BugReportsMenu* Open() {
        BugReportsMenu::Show();
        StepSeconds(1.0f);
        return BugReportsMenu::Instance();
    }

    // The rows in grid order, shown or not.
    static std::vector<BugReportNode*> Rows(const BugReportsMenu& menu) {
        std::vector<BugReportNode*> rows;
        // The menu's own node sits inside the grid, so its parent is the grid. Child order is the
        // order the sorting tests compare.
        const engine::Transform& grid = *menu.bugReportNode->GetTransform().Parent();
        for (int index = 0; index < grid.ChildCount(); ++index) {
            // Children without a BugReportNode are passed over, so indexes into the result count
            // rows and not grid children.
            if (BugReportNode* row = grid.GetChild(index)->GetSceneObject().GetComponent<BugReportNode>()) {
                rows.push_back(row);
            }
        }
        return rows;
    }
    // A null part counts as hidden. ActiveSelf reads the part's own flag, so a part inside a
    // hidden row can still count as shown.
    static bool Shown(const engine::UIWidget* part) { return part && part->GetSceneObject().ActiveSelf(); }
    static float RowAlpha(const BugReportNode& row) {
        return row.GetSceneObject().GetComponent<engine::UIWidget>()->Alpha();
    }
    // The arrow is taken to be the first child of the collapse button; putting another child
    // before it in the template would make this read the wrong angle.
    static float ArrowDegrees(const BugReportNode& row) {
        return row.collapseButton->GetTransform().GetChild(0)->LocalEulerAngles().z;
    }
    static void Click(Module::UI::UIOstrelButton& button) { button.OnClickListener(); }
};

// The grid as a whole is switched off here, not just its rows, which is why the parent of the node
// is checked.
TEST_F(BugReportsMenuTest, WithoutReportsOnlyTheNoteShows) {
    BugReportsMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->noReportsInfo->ActiveSelf());
    EXPECT_FALSE(menu->bugReportNode->GetTransform().Parent()->GetSceneObject().ActiveSelf());
}

// Open cases 3 (sent 20 s ago) and 1 (500 s ago) come before the answered 4 and 2, although 2 was
// sent long before 3 but after 1. Within each group the newer case leads; 4 is later than 2 in
// both its sent and its answer date.
TEST_F(BugReportsMenuTest, OpenCasesComeFirstThenNewerWithTheirLooks) {
    PlayerDB::Bugs().reports = {Report(1, "old open", Now - 500), Report(2, "answered", Now - 50, Now - 10, "Fixed"),
                                Report(3, "[b]new open[/b]", Now - 20),
                                Report(4, "new answer", Now - 40, Now, "", true)};
    BugReportsMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->noReportsInfo->ActiveSelf());
    struct Look {
        std::int32_t id;
        float iconGreen;
        float alpha;
    };
    // Green is 1 for an open case and 0 for an answered one, with red as its complement. Only case
    // 2 is dimmed: case 4 is answered too, but its answer is still new, so it keeps full alpha.
    const std::vector<Look> expected = {{3, 1, 1}, {1, 1, 1}, {4, 0, 1}, {2, 0, BugReportNode::AnsweredAlpha}};
    const std::vector<BugReportNode*> rows = Rows(*menu);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const BugReportNode& row = *rows[index];
        EXPECT_EQ(row.CaseId(), expected[index].id);
        EXPECT_EQ(row.icon->GetColor().g, expected[index].iconGreen) << row.CaseId();
        EXPECT_EQ(row.icon->GetColor().r, 1 - expected[index].iconGreen) << row.CaseId();
        EXPECT_FLOAT_EQ(RowAlpha(row), expected[index].alpha) << row.CaseId();
        EXPECT_FALSE(Shown(row.details.Get())) << row.CaseId();
        EXPECT_EQ(row.caseNo->Text(), "Case #" + std::to_string(row.CaseId()));
        EXPECT_FALSE(row.userMsg->SupportEncoding()) << "the player's text is never read as markup";
    }
    EXPECT_EQ(rows[0]->userMsg->Text(), "[b]new open[/b]");
}

// Covers one full toggle of an answered row, then the opening of an open case, so the two kinds of
// details can be compared in one list.
TEST_F(BugReportsMenuTest, OpeningARowShowsItsAnswerAloneAndMarksItSeen) {
    PlayerDB::Bugs().reports = {Report(7, "the car vanished", Now - 100, Now - 5, "[i]Fixed[/i]", true),
                                Report(8, "no sound", Now - 50)};
    BugReportsMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    // Case 8 is open and takes index 0, which leaves the answered case 7 at index 1 although it is
    // stored first.
    BugReportNode& answered = *Rows(*menu)[1];
    ASSERT_EQ(answered.CaseId(), 7);

    Click(*answered.collapseButton);
    // The flag reads the other way round from its name: true means the details are unfolded.
    EXPECT_TRUE(answered.collapsed);
    EXPECT_TRUE(Shown(answered.details.Get()));
    EXPECT_TRUE(Shown(answered.devResponse.Get()));
    EXPECT_EQ(answered.devMsg->Text(), "[i]Fixed[/i]");
    EXPECT_FLOAT_EQ(ArrowDegrees(answered), BugReportNode::OpenArrowDegrees);
    // The flag is read back from PlayerDB and not from the row, so the seen state lands in the
    // player's record.
    EXPECT_FALSE(PlayerDB::Bugs().reports[0].isNew) << "the stored report is seen";
    EXPECT_FALSE(Rows(*menu)[0]->GetSceneObject().ActiveSelf()) << "the other rows make way";

    Click(*answered.collapseButton);
    EXPECT_FALSE(answered.collapsed);
    EXPECT_FALSE(Shown(answered.details.Get()));
    EXPECT_FLOAT_EQ(ArrowDegrees(answered), 0.0f);
    // The answer stopped being new with the first click, so the row is now dimmed like other
    // answered cases that have been seen.
    EXPECT_FLOAT_EQ(RowAlpha(answered), BugReportNode::AnsweredAlpha);
    EXPECT_TRUE(Rows(*menu)[0]->GetSceneObject().ActiveSelf());

    BugReportNode& open = *Rows(*menu)[0];
    Click(*open.collapseButton);
    EXPECT_TRUE(Shown(open.details.Get()));
    EXPECT_FALSE(Shown(open.devResponse.Get())) << "an open case has no answer to show";
}

// The age counts from the sending, not from the answer: case 5 was answered only 100 s ago and
// still goes. Its inbox message is matched by the case number and leaves with it, while case 6,
// sent 10 s ago, stays.
TEST_F(BugReportsMenuTest, AReportEightDaysOldLeavesTheListWithItsInboxAnswer) {
    // 8 days of 86,400 s each.
    constexpr std::int64_t EightDays = 691'200;
    PlayerDB::Bugs().reports = {Report(5, "old", Now - EightDays, Now - 100, "done"), Report(6, "recent", Now - 10)};
    PlayerDB::Messages().messages = {Module::Online::PlayerMessageData::CreateBugReportMessage(5, Now - 100)};
    BugReportsMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    const std::vector<BugReportNode*> rows = Rows(*menu);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->CaseId(), 6);
    EXPECT_TRUE(PlayerDB::Messages().messages.empty());
}

// Case 42 is placed between two others, so opening the first or the last row by default would not
// pass.
TEST_F(BugReportsMenuTest, TheInboxAnswerOfACaseOpensItsRow) {
    PlayerDB::Bugs().reports = {Report(41, "first", Now - 30), Report(42, "second", Now - 20, Now - 5, "Fixed", true),
                                Report(43, "third", Now - 10)};
    PlayerDB::Messages().messages = {Module::Online::PlayerMessageData::CreateBugReportMessage(42, Now - 5)};
    Module::Online::MessagesMenu::Show();
    StepSeconds(1.0f);
    Module::Online::MessagesMenu* inbox = Module::Online::MessagesMenu::Instance();
    ASSERT_NE(inbox, nullptr);
    // There is just one message in the inbox, so the menu's own node is the one that shows it.
    Click(*inbox->messageNode->readButton);
    StepSeconds(1.0f);

    BugReportsMenu* menu = BugReportsMenu::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->showCaseId, 42);
    for (BugReportNode* row : Rows(*menu)) {
        // Each comparison covers both sides: row 42 must be unfolded and visible, and the rows of
        // 41 and 43 folded and hidden.
        EXPECT_EQ(row->collapsed, row->CaseId() == 42) << row->CaseId();
        EXPECT_EQ(row->GetSceneObject().ActiveSelf(), row->CaseId() == 42) << row->CaseId();
    }
}

TEST_F(BugReportsMenuTest, TheGameManagerClosesTheList) {
    ASSERT_NE(Open(), nullptr);
    // The services object is given no menu; the call has to find the open list by itself.
    Module::Online::OnlineRaceServices race;
    race.CloseBugReportsMenu();
    StepSeconds(1.0f);
    EXPECT_EQ(BugReportsMenu::Instance(), nullptr);
}

} // namespace

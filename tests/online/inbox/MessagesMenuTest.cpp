/*
 * Opens the inbox screen over a prepared list of stored messages and checks the rows it builds,
 * their order, and what clicks change. A test fills PlayerDB::Messages() first and then calls
 * Open, because the rows reflect the list as it was at opening. Rows are found through the grid
 * that holds them, and clicks run a button's listener directly. Results are checked on both sides:
 * what the row shows and what the stored message now says.
 */
#include "online/inbox/MessagesMenu.h"
#include "../OnlineMenuTest.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMessages.h"
#include "engine/core/Transform.h"
#include "foundation/time/UTCTime.h"
#include "online/inbox/MessageNode.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Module::Online::MessageNode;
using Module::Online::MessagesMenu;

// Opening a row is expected to stamp exactly this value as the read time, so it has to agree with
// the clock the menu runs on.
constexpr std::int64_t Now = 1'900'000'000;

::PlayerMessageData Message(int type, int dataId, const std::string& summary, std::int64_t received,
                            std::int64_t read = 0, const std::string& body = "") {
    ::PlayerMessageData message;
    message.type = type;
    message.dataId = dataId;
    message.summary = summary;
    message.msg = body;
    message.receiveDate = received;
    message.readDate = read;
    return message;
}

// The inbox built from its content template, over the player's stored messages.
class MessagesMenuTest : public online_tests::OnlineMenuTest {
protected:
    MessagesMenuTest() : OnlineMenuTest("menu_MessagesMenu") {}

    // The second of frames lets the opening finish before the instance is read. The result is null
    // if the menu has closed itself meanwhile, which is why callers assert on it first.
    static MessagesMenu* Open() {
        MessagesMenu::Show();
        StepSeconds(1.0f);
        return MessagesMenu::Instance();
    }

    // The rows in grid order, shown or not.
    static std::vector<MessageNode*> Rows(const MessagesMenu& menu) {
        std::vector<MessageNode*> rows;
        // The grid is reached as the parent of messageNode, so messageNode is itself one of the
        // rows returned. With a single stored message it is the row of that message.
        const engine::Transform& grid = *menu.messageNode->GetTransform().Parent();
        for (int index = 0; index < grid.ChildCount(); ++index) {
            // Children of the grid that carry no MessageNode are skipped, so positions in the
            // result count rows, not grid children.
            if (MessageNode* row = grid.GetChild(index)->GetSceneObject().GetComponent<MessageNode>()) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    // A part that is not set counts as hidden instead of being dereferenced. ActiveSelf looks at
    // the part's own switch, not at its parents.
    static bool Shown(const engine::Ref<engine::SceneObject>& part) { return part && part->ActiveSelf(); }
    static void Click(Module::UI::UIOstrelButton& button) { button.OnClickListener(); }
};

TEST_F(MessagesMenuTest, RowsShowUnreadFirstThenNewestWithServerTextsLiterally) {
    auto& stored = PlayerDB::Messages().messages;
    // Stored in an order that differs from the expected one, so the menu has to sort. Times are
    // offsets from Now: a larger offset is an older message.
    stored = {Message(3, 1, "old read", Now - 500, Now - 100), Message(3, 2, "[b]old unread[/b]", Now - 400),
              Message(3, 3, "new read", Now - 50, Now - 10), Message(3, 4, "new unread", Now - 20)};
    // Unread and newest of all, this one would head the list if deleted messages were not left
    // out.
    stored.push_back(Message(3, 5, "hidden", Now));
    stored.back().deleted = true;

    MessagesMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> titles;
    for (MessageNode* row : Rows(*menu)) {
        titles.push_back(row->message.summary);
        EXPECT_EQ(Shown(row->unread), row->message.readDate == 0) << row->message.summary;
        EXPECT_EQ(Shown(row->read), row->message.readDate != 0) << row->message.summary;
        EXPECT_FALSE(Shown(row->collapse)) << row->message.summary;
        EXPECT_FALSE(row->unreadMsg->SupportEncoding()) << "server texts are never read as markup";
    }
    // Unread state outranks age: the unread message from Now - 400 stands before the read one from
    // Now - 50. Within each group the newer comes first, so Now - 20 precedes Now - 400 and Now -
    // 50 precedes Now - 500.
    EXPECT_EQ(titles, (std::vector<std::string>{"new unread", "[b]old unread[/b]", "new read", "old read"}));
    EXPECT_EQ(Rows(*menu)[1]->unreadMsg->Text(), "[b]old unread[/b]");
    EXPECT_TRUE(menu->clearButton->GetSceneObject().ActiveSelf());
}

TEST_F(MessagesMenuTest, WithoutMessagesTheMenuStaysOpenAndEmpty) {
    MessagesMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->clearButton->GetSceneObject().ActiveSelf());
    // With nothing to show, the row that came with the template is switched off instead of
    // standing there blank.
    EXPECT_FALSE(menu->messageNode->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(MessagesMenu::IsActive());
}

// Unlike an empty list, a list whose entries are all hidden closes the menu, and a single frame is
// enough for it.
TEST_F(MessagesMenuTest, WithEveryMessageDeletedTheMenuClosesAtOnce) {
    PlayerDB::Messages().messages = {Message(3, 1, "gone", Now)};
    PlayerDB::Messages().messages[0].deleted = true;
    MessagesMenu::Show();
    Step();
    EXPECT_EQ(MessagesMenu::Instance(), nullptr);
}

TEST_F(MessagesMenuTest, OpeningARowReadsItShowsItsBodyAloneAndClosingShowsEveryRow) {
    PlayerDB::Messages().messages = {Message(3, 1, "first", Now - 10, 0, "the body"), Message(3, 2, "second", Now)};
    MessagesMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    // The message "first" is 10 s older and both are unread, so its row comes second, at index 1.
    MessageNode* first = Rows(*menu)[1];
    ASSERT_EQ(first->message.dataId, 1);
    // Kept so that the caption can be compared with itself: it must differ while the row is open
    // and return on closing, whatever the wording or language.
    const std::string closedCaption = first->readButton->GetSceneObject().FindInChildren<UIOstrelLabel>()->Text();

    Click(*first->readButton);
    // Index 0 here and row index 1 above are the same message: sorting the rows leaves the stored
    // order alone.
    EXPECT_EQ(PlayerDB::Messages().messages[0].readDate, Now) << "the stored message is read";
    EXPECT_TRUE(Shown(first->collapse));
    EXPECT_EQ(first->msg->Text(), "the body");
    EXPECT_TRUE(Shown(first->read));
    EXPECT_FALSE(Rows(*menu)[0]->GetSceneObject().ActiveSelf()) << "the other rows make way";
    EXPECT_NE(first->readButton->GetSceneObject().FindInChildren<UIOstrelLabel>()->Text(), closedCaption);

    // The same button closes the row again; the read date stays while the body goes and the other
    // row returns.
    Click(*first->readButton);
    EXPECT_FALSE(Shown(first->collapse));
    EXPECT_TRUE(Rows(*menu)[0]->GetSceneObject().ActiveSelf());
    EXPECT_EQ(first->readButton->GetSceneObject().FindInChildren<UIOstrelLabel>()->Text(), closedCaption);
}

TEST_F(MessagesMenuTest, ARowWithoutBodyIsReadButStaysAsItIs) {
    PlayerDB::Messages().messages = {Message(3, 1, "title only", Now)};
    MessagesMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    // The one stored message is shown by messageNode itself, so there is no need to search the
    // grid.
    Click(*menu->messageNode->readButton);
    EXPECT_EQ(PlayerDB::Messages().messages[0].readDate, Now);
    EXPECT_FALSE(Shown(menu->messageNode->collapse));
    // The read date is written, yet the row keeps its unread mark, because without a body there is
    // nothing to unfold and its look is left as it was.
    EXPECT_TRUE(Shown(menu->messageNode->unread));
}

TEST_F(MessagesMenuTest, ClearRemovesNoticesHidesTheRestAndCloses) {
    // The two types take different paths: type 2 is erased from the list, while type 3 stays
    // stored and is marked deleted.
    PlayerDB::Messages().messages = {Message(2, 1, "notice", Now), Message(3, 1, "server", Now)};
    MessagesMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    Click(*menu->clearButton);
    // Closing takes some frames, so the instance is checked for null after they have run.
    StepSeconds(1.0f);
    const auto& stored = PlayerDB::Messages().messages;
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].summary, "server");
    EXPECT_TRUE(stored[0].deleted);
    EXPECT_EQ(MessagesMenu::Instance(), nullptr);
}

} // namespace

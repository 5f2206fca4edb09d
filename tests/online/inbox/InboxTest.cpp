/*
 * Drives the player's message inbox from the outside and checks what it leaves in the save record
 * that PlayerDB::Messages() returns. Messages come in either straight through AddMessage or
 * through a fetch answered by the test's own backend reply, and both ways end in the same stored
 * list. Waiting periods are tested by moving the clock with UTCTime::SetTime to offsets from
 * Start, so no test really waits. Where a test needs a fresh count, it empties the stored list
 * itself between steps.
 */
#include "../backend/CloudTest.h"

#include "online/inbox/PlayerMessageData.h"
#include "online/inbox/PlayerMessages.h"

namespace online_tests {

namespace {

using Inbox = Module::Online::PlayerMessages;
using Module::Online::PlayerMessageData;

::PlayerMessageData Message(int type, int dataId, const std::string& summary = "title") {
    ::PlayerMessageData message;
    message.type = type;
    message.dataId = dataId;
    message.summary = summary;
    // Stamped from the test clock, so a message made before the clock is moved carries Start, the
    // value the revival check compares with.
    message.receiveDate = UTCTime::Time();
    return message;
}

struct ReviveRow {
    const char* name;
    std::int64_t readAgo; // 0: unread
    bool ignoreRead;
    bool revived;
};

// A second message with the same type and dataId adds no second entry; it either revives the
// stored one or leaves it alone. The read ages of 1200 s and 32400 s lie on either side of the
// waiting limit, and ignoreRead lifts that limit.
TEST_F(CloudTest, AKnownMessageComesBackByTheRevivalRules) {
    const ReviveRow rows[] = {
        {"unread", 0, false, true},
        {"read 20 minutes ago", 1200, false, false},
        {"read 20 minutes ago, may come back soon", 1200, true, true},
        {"read 9 hours ago", 32400, false, true},
        {"read 9 hours ago, may come back soon", 32400, true, true},
    };
    for (const ReviveRow& row : rows) {
        // Without this, the entry left by the previous row would match type 3, dataId 9 and the
        // row's own stored copy would never go in as new.
        PlayerDB::Messages().messages.clear();
        ::PlayerMessageData stored = Message(3, 9, "first");
        // Zero has to stay zero because it means unread; an age of 1200 becomes the absolute time
        // Start - 1200.
        stored.readDate = row.readAgo == 0 ? 0 : Start - row.readAgo;
        stored.ignoreRead = row.ignoreRead;
        // The deleted flag and the odd receive time 5 are markers: a revival must clear the first
        // and restamp the second, so an untouched entry still shows both.
        stored.deleted = true;
        stored.receiveDate = 5;
        Inbox::AddMessage(stored);
        int received = 0;
        // Subscribed after the first arrival, so that one is not counted. The address of the
        // counter is the key for removal, which must happen before the counter goes out of scope
        // because the lambda refers to it.
        PlayerDB::OnMessageReceived.Add(&received, [&] { ++received; });
        Inbox::AddMessage(Message(3, 9, "second"));
        PlayerDB::OnMessageReceived.Remove(&received);
        const auto& kept = PlayerDB::Messages().messages;
        ASSERT_EQ(kept.size(), 1u) << row.name;
        EXPECT_EQ(kept[0].summary, "first") << row.name << ": the first arrival's texts stay";
        // The three signs of a revival are folded into one value. In the unread row readDate is 0
        // from the start, so there the cleared flag and the new receive time carry the proof.
        EXPECT_EQ(kept[0].readDate == 0 && !kept[0].deleted && kept[0].receiveDate == Start, row.revived) << row.name;
        EXPECT_EQ(received, 1) << row.name << ": heard whether or not it came back";
    }
    // The new dataId 10 matches nothing stored, so an accepted message would raise the size to 2.
    Inbox::AddMessage(Message(3, 10, ""));
    EXPECT_EQ(PlayerDB::Messages().messages.size(), 1u) << "no summary, not stored";
}

TEST_F(CloudTest, ClearAllRemovesNoticesAndHidesTheRest) {
    Inbox::AddMessage(Message(2, 1));
    Inbox::AddMessage(Message(3, 4));
    Inbox::ClearAllMessages();
    ASSERT_EQ(PlayerDB::Messages().messages.size(), 1u);
    // The type 3 entry stays in the list as a hidden record, so a later arrival with the same id
    // can still be matched against it.
    EXPECT_TRUE(PlayerDB::Messages().messages[0].deleted);
    EXPECT_EQ(Inbox::GetMessagesNum(), 0);
    std::vector<::PlayerMessageData> shown;
    EXPECT_TRUE(Inbox::GetMessages(shown)) << "a stored list";
    EXPECT_TRUE(shown.empty());
    // The hidden entry has readDate 0, which is the unread case of the revival rules, so no
    // waiting time applies.
    Inbox::AddMessage(Message(3, 4));
    EXPECT_EQ(Inbox::GetUnreadMessagesNum(), 1) << "never read, so back at once";
}

TEST_F(CloudTest, DeleteForATypeRemovesOnlyTheFirst) {
    Inbox::AddMessage(PlayerMessageData::CreateGmsSignInMessage());
    Inbox::AddMessage(PlayerMessageData::CreateConflictMessage());
    Inbox::DeleteFor(1);
    ASSERT_EQ(PlayerDB::Messages().messages.size(), 1u);
    // The size alone would not tell which of the two went; the id does.
    EXPECT_EQ(PlayerDB::Messages().messages[0].dataId, -3);
}

TEST_F(CloudTest, SyncRemindersAreSpacedOnlyWithAutoSyncOn) {
    MaySync();
    PlayerDB::User().lastSync = Start - 100;
    PlayerDB::User().autoSync = true;
    Inbox::SendSyncMessage();
    EXPECT_EQ(Inbox::GetUnreadMessagesNum(), 1);
    EXPECT_TRUE(OstrelCloud::forceServerAvailable);
    // Emptying the list makes the next size check count new reminders alone. The spacing still
    // holds afterwards, so it does not depend on the earlier reminder being stored.
    PlayerDB::Messages().messages.clear();
    UTCTime::SetTime(Start + 600);
    Inbox::SendSyncMessage();
    EXPECT_TRUE(PlayerDB::Messages().messages.empty()) << "10 minutes later";
    UTCTime::SetTime(Start + 7200);
    Inbox::SendSyncMessage();
    EXPECT_EQ(PlayerDB::Messages().messages.size(), 1u) << "2 hours later";
    EXPECT_EQ(PlayerDB::Messages().messages[0].dataId, -2) << "signed in, no conflict";

    PlayerDB::User().autoSync = false;
    PlayerDB::Messages().messages.clear();
    // Ten seconds after the previous reminder, far inside the gap that held one back at 600 s.
    UTCTime::SetTime(Start + 7210);
    Inbox::SendSyncMessage();
    EXPECT_EQ(PlayerDB::Messages().messages.size(), 1u) << "no wait with auto-sync off";
}

TEST_F(CloudTest, AFailedFetchWaitsHalfADay) {
    Answer(Inbox::MessagesPath, 500, "");
    Settle(Inbox::FetchMessages());
    // The fetch time is noted although the server answered 500, and that is what makes the next
    // attempt wait.
    EXPECT_EQ(PlayerDB::Messages().lastMsgFetch, Start);
    // One second short of 43200 s, which is 12 hours.
    UTCTime::SetTime(Start + 43199);
    Settle(Inbox::FetchMessages());
    // Counted after the early attempt, so the growth checked below can come from the fetch at the
    // full 12 hours alone.
    const int asked = RequestsTo(Inbox::MessagesPath);
    UTCTime::SetTime(Start + 43200);
    Settle(Inbox::FetchMessages());
    EXPECT_GT(RequestsTo(Inbox::MessagesPath), asked);
}

TEST_F(CloudTest, FetchedMessagesWithinTheirBoundsArrive) {
    engine::Json items = engine::Json::array();
    items.push_back({{"type", 3}, {"dataId", 1}, {"summary", "hello"}, {"msg", "body"}, {"ignoreRead", true}});
    // A summary of 201 characters and, in the next item, a body of 4001 are refused, and each
    // takes its whole message with it. Two of the four items are left.
    items.push_back({{"type", 3}, {"dataId", 2}, {"summary", std::string(201, 's')}});
    items.push_back({{"type", 3}, {"dataId", 3}, {"summary", "long"}, {"msg", std::string(4001, 'b')}});
    items.push_back({{"type", "three"}, {"dataId", 4}, {"summary", "loose type"}});
    Answer(Inbox::MessagesPath, 200, engine::Json{{"Items", items}}.dump());
    Settle(Inbox::FetchMessages());
    const auto& messages = PlayerDB::Messages().messages;
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].summary, "hello");
    EXPECT_TRUE(messages[0].ignoreRead);
    EXPECT_EQ(messages[1].type, 0) << "a field of the wrong type keeps its default";
    // Searching backwards from position 0 makes this a prefix test, so a charset after the media
    // type is accepted.
    EXPECT_EQ(backend.LastRequest(Inbox::MessagesPath)->contentType.rfind("application/x-www-form-urlencoded", 0), 0u);
}

} // namespace

} // namespace online_tests

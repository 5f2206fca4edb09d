/*
 * Checks how bug reports are sent, how their answers are fetched and how old ones are pruned,
 * against a backend with scripted answers. A test sets the answer for a path, settles the
 * asynchronous call, then compares the sent request with what PlayerDB holds. Pruning happens when
 * the report list is asked for, so tests read PlayerDB directly to see the stored state before it.
 */
#include "../backend/CloudTest.h"

#include "data/records/PlayerMessages.h"
#include "online/bugs/PlayerBugReports.h"
#include "online/inbox/PlayerMessages.h"

namespace online_tests {

namespace {

using Reports = Module::Online::PlayerBugReports;

// The 500-character cut applies to the request only; the player's own copy keeps its 600
// characters. The spaces around the number in the answer and around the address are dropped.
TEST_F(CloudTest, AReportIsStoredWholeAndSentCut) {
    Answer(Reports::ReportPath, 200, " 42 ");
    const std::string problem(600, 'p');
    EXPECT_EQ(Settle(Reports::SendReportAsync(" me@x.io ", problem, false)), 42);
    const auto& stored = PlayerDB::Bugs().reports;
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].problem, problem);
    EXPECT_EQ(stored[0].email, "me@x.io");
    EXPECT_EQ(stored[0].id, 42);
    EXPECT_EQ(PlayerDB::Bugs().lastBugReportSend, Start);
    const auto request = backend.LastRequest(Reports::ReportPath);
    EXPECT_EQ(request->Field("problem"), std::string(500, 'p'));
    EXPECT_EQ(request->Field("auto"), "0");
    // Comparing vectors fixes the order of the fields as well as their names.
    EXPECT_EQ(FieldNames(*request),
              (std::vector<std::string>{"sid", "auto", "lang", "mail", "problem", "cihaz", "ver", "verint"}));
}

// An error status and an empty body both count as unanswered: the result is -1 and the stamp stays
// 0. A body without a number still counts as an answer, giving case number 0 and setting the
// stamp.
TEST_F(CloudTest, TheSendStampIsSetOnlyWhenAnswered) {
    const std::pair<int, std::string> failed[] = {{500, ""}, {200, ""}};
    for (const auto& [status, body] : failed) {
        Answer(Reports::ReportPath, status, body);
        EXPECT_EQ(Settle(Reports::SendReportAsync("", "broken", false)), -1);
        EXPECT_EQ(PlayerDB::Bugs().lastBugReportSend, 0);
    }
    Answer(Reports::ReportPath, 200, "no number");
    EXPECT_EQ(Settle(Reports::SendReportAsync("", "broken", false)), 0);
    EXPECT_EQ(PlayerDB::Bugs().lastBugReportSend, Start) << "answered, a number or not";
    EXPECT_TRUE(Reports::Reports().empty()) << "unnumbered entries go at the next pruning";
}

// Twelve sends give twelve requests but eleven stored entries, so the limit bears on storage
// alone. The entries share case number 7 and are still kept apart.
TEST_F(CloudTest, AtMostElevenReportsAreKeptAndTheSendGoesAhead) {
    Answer(Reports::ReportPath, 200, "7");
    for (int i = 0; i < 12; ++i) {
        Settle(Reports::SendReportAsync("", "problem " + std::to_string(i), false));
    }
    EXPECT_EQ(PlayerDB::Bugs().reports.size(), 11u);
    EXPECT_EQ(RequestsTo(Reports::ReportPath), 12);
}

TEST_F(CloudTest, AnsweredCasesReachTheInboxAndPruningTakesThemAway) {
    PlayerDB::Bugs().reports = {{42, "", "old", "", Start - 10, 0, false}, {43, "", "new", "", Start - 5, 0, false}};
    // Only the first item matches a stored case. Numbers 0 and 99 belong to no stored report, so
    // they must neither change a report nor put a message in the inbox.
    Answer(Reports::CheckPath, 200,
           R"({"Items":[{"case_id":42,"dev_msg":"fixed","date":1900000001},{"case_id":0,"dev_msg":"x","date":1},)"
           R"({"case_id":99,"dev_msg":"not ours","date":1}]})");
    Settle(Reports::CheckBugReportsAsync());
    const auto request = backend.LastRequest(Reports::CheckPath);
    EXPECT_EQ(request->Field("cases"), R"({"Items":[42,43]})");
    const auto& reports = PlayerDB::Bugs().reports;
    EXPECT_EQ(reports[0].devMsg, "fixed");
    EXPECT_TRUE(reports[0].isNew);
    EXPECT_EQ(reports[1].devMsgDate, 0);
    ASSERT_EQ(PlayerDB::Messages().messages.size(), 1u);
    EXPECT_EQ(PlayerDB::Messages().messages[0].dataId, 42);
    EXPECT_EQ(PlayerDB::Messages().messages[0].receiveDate, 1'900'000'001);

    // Case 42 is now exactly KeepSeconds old and goes, so the limit itself counts as too old; case
    // 43 is five seconds younger and stays.
    UTCTime::SetTime(Start - 10 + Reports::KeepSeconds);
    // This call does the pruning, so it has to come before the look at the inbox.
    EXPECT_EQ(Reports::Reports().size(), 1u) << "eight days after it was stored";
    EXPECT_TRUE(PlayerDB::Messages().messages.empty()) << "its answer goes with it";
}

} // namespace

} // namespace online_tests

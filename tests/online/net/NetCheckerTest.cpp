/*
 * Checks how the checker picks entries to ask, how long it keeps an answer, and how a single
 * portal judges a reply. The fixture's pages replace the checker's list through Use, a probe runs
 * to its end, and the pages' request log shows which entries were asked and in what order. The
 * checker's index and the saved portal in the player data are shared state, so tests set them
 * before the run they examine.
 */
#include "ProbeTest.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "engine/device/Application.h"
#include "engine/time/Time.h"
#include "online/net/CaptivePortal.h"

#include <gtest/gtest.h>

namespace online_tests {

namespace {

using Module::Online::CaptivePortal;
using Module::Online::NetChecker;
using Method = CaptivePortal::CheckMethod;

class NetCheckerTest : public ProbeTest {};

TEST_F(NetCheckerTest, WithoutReachabilityItIsOfflineWithoutARequest) {
    ProbePages::Use(2);
    pages->Passing(0);
    ASSERT_TRUE(Probe());
    // Losing reachability also drops the cached answer, so getting it back does not make the game
    // online until a new probe passes. The log still holds only the first probe's request, so
    // IsOnline itself asks nothing.
    engine::Application::SetInternetReachable(false);
    EXPECT_FALSE(NetChecker::IsOnline());
    engine::Application::SetInternetReachable(true);
    EXPECT_FALSE(NetChecker::IsOnline()) << "the cached answer is forgotten";
    EXPECT_EQ(pages->Asked(), (std::vector<int>{0}));
}

TEST_F(NetCheckerTest, OnlineIsTrustedForLessThanSixtySecondsOfRealTime) {
    ProbePages::Use(2);
    pages->Passing(0);
    ASSERT_TRUE(Probe());
    engine::Time::SetTimeScale(0.0f); // real time, not game time
    RunSeconds(59.9f);
    EXPECT_TRUE(NetChecker::IsOnline()) << "59.9 s";
    // 59.9 + 0.1 reaches the limit exactly, and the answer has already expired there.
    RunSeconds(0.1f);
    EXPECT_FALSE(NetChecker::IsOnline()) << "60 s";
    RunFrames(1);
    EXPECT_FALSE(NetChecker::IsOnline());
    // The scale is engine-wide. The checks above are EXPECTs, so it is put back even when one of
    // them fails.
    engine::Time::SetTimeScale(1.0f);
}

// One run over a list: what it starts from, which entries it asks, and what it leaves in the index
// and in the save.
struct RotationCase {
    const char* name;
    int entries;
    int manual;
    int start;
    int passing; // -1: none
    std::vector<int> asked;
    bool online;
    int indexAfter;
    int savedAfter;
};

class RotationTest : public NetCheckerTest, public testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, ARunTriesFromItsStartUpwardWithoutWrapping) {
    const RotationCase& row = GetParam();
    ProbePages::Use(row.entries, row.manual);
    for (int i = 0; i < row.entries; ++i) {
        i == row.passing ? pages->Passing(i) : pages->Failing(i);
    }
    // 99 is no entry of any row, so finding it afterwards proves that the run saved nothing.
    PlayerDB::Misc().lastStablePortal = 99;
    Checker()._ind = row.start;
    EXPECT_EQ(Probe(), row.online);
    EXPECT_EQ(pages->Asked(), row.asked);
    EXPECT_EQ(Checker()._ind, row.indexAfter);
    EXPECT_EQ(PlayerDB::Misc().lastStablePortal, row.savedAfter);
}

// The last entry is left out unless it is the only one: with 7 entries a start at 3 asks 3, 4 and
// 5. A start at 10 asks 10 % 7 = 3 and stops, being past the bound; when it passes, the index
// stays 10 but 3 is saved. A failed run sets the index to 0 and leaves the save alone. A start on
// the manual entry 2 of 3 begins at 0 instead, while a manual entry met on the way ends the run,
// so 2 of 4 is not reached.
INSTANTIATE_TEST_SUITE_P(Rows, RotationTest,
                         testing::Values(RotationCase{"startThreeAllFailing", 7, -1, 3, -1, {3, 4, 5}, false, 0, 99},
                                         RotationCase{"entryTwoPasses", 7, -1, 0, 2, {0, 1, 2}, true, 2, 2},
                                         RotationCase{"savedIndexPastTheBound", 7, -1, 10, -1, {3}, false, 0, 99},
                                         RotationCase{"savedIndexPastTheBoundPasses", 7, -1, 10, 3, {3}, true, 10, 3},
                                         RotationCase{"oneEntry", 1, -1, 0, -1, {0}, false, 0, 99},
                                         RotationCase{"manualEntrySkipped", 3, 2, 2, -1, {0, 1}, false, 0, 99},
                                         RotationCase{
                                             "manualEntryInTheMiddleEndsTheRun", 4, 1, 0, -1, {0}, false, 0, 99}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetCheckerTest, AManualCheckAsksOnlyTheManualEntryAndSavesNothing) {
    ProbePages::Use(3, 2);
    pages->Passing(2);
    PlayerDB::Misc().lastStablePortal = 1;
    RunFrames(1); // real time past 0, so the check's time marks one
    EXPECT_TRUE(Probe(true));
    EXPECT_EQ(pages->Asked(), (std::vector<int>{2}));
    EXPECT_EQ(PlayerDB::Misc().lastStablePortal, 1);
    EXPECT_TRUE(Checker().IsManualPortalOnline());
}

TEST_F(NetCheckerTest, NothingToAskIsOfflineAtOnce) {
    ProbePages::Use(0);
    EXPECT_FALSE(Probe());
    ProbePages::Use(2);
    // Both pages would pass, so a false result can only come from the missing manual entry.
    pages->Passing(0);
    pages->Passing(1);
    EXPECT_FALSE(Probe(true)) << "no manual entry";
    EXPECT_TRUE(pages->Asked().empty());
}

TEST_F(NetCheckerTest, TheSavedIndexIsWhereTheNextStartBegins) {
    PlayerDB::Misc().lastStablePortal = 2;
    // The index is read from the save when the checker is made, so the old one has to go first. A
    // negative index becomes 0.
    NetChecker::UnloadStatic();
    EXPECT_EQ(Checker()._ind, 2);
    PlayerDB::Misc().lastStablePortal = -4; // a damaged save
    NetChecker::UnloadStatic();
    EXPECT_EQ(Checker()._ind, 0);
}

TEST_F(NetCheckerTest, TheShippedListHoldsTheBackendsPagesWithTheManualEntryLast) {
    const auto& portals = Checker().Portals();
    ASSERT_EQ(portals.size(), 3u);
    EXPECT_EQ(portals[0].ResolvedUrl(), pages->backend.BaseUrl() + "/connection_check.html");
    EXPECT_EQ(portals[1].ResolvedUrl(), pages->backend.BaseUrl() + "/success.html");
    EXPECT_TRUE(portals[2].manualUrl);
    EXPECT_EQ(Checker().iosPortals.size(), 7u);
}

struct CheckCase {
    Method method;
    std::int64_t status;
    const char* body;
    bool passes;
};

// Every portal expects status 200 and the same success page; only the method differs. Code ignores
// the body, Response wants the exact text, so one trailing newline fails it, and Random accepts
// the login form with a 302 but not an empty body. A value outside the enum fails.
TEST(CaptivePortalTest, EachMethodJudgesItsOwnPartOfTheAnswer) {
    const std::string success = "<HTML><HEAD><TITLE>Success</TITLE></HEAD><BODY>Success</BODY></HTML>";
    const CheckCase cases[] = {
        {Method::Code, 200, "", true},
        {Method::Code, 204, "anything", false},
        {Method::Response, 200, "<HTML><HEAD><TITLE>Success</TITLE></HEAD><BODY>Success</BODY></HTML>", true},
        {Method::Response, 200, "<HTML><HEAD><TITLE>Success</TITLE></HEAD><BODY>Succes!</BODY></HTML>", false},
        {Method::Response, 200, "<HTML><HEAD><TITLE>Success</TITLE></HEAD><BODY>Success</BODY></HTML>\n", false},
        {Method::Random, 302, "<form>Log in to the hotel Wi-Fi</form>", true},
        {Method::Random, 200, "", false},
        {static_cast<Method>(9), 200, "x", false},
    };
    for (const CheckCase& row : cases) {
        const CaptivePortal portal("u", success, 200, row.method, false);
        EXPECT_EQ(portal.Check(row.status, row.body), row.passes) << static_cast<int>(row.method) << " " << row.body;
    }
}

} // namespace

} // namespace online_tests

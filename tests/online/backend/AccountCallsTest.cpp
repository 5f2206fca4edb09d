#include "CloudTest.h"

#include "data/records/PlayerBugReports.h"
#include "data/records/PlayerMiscData.h"
#include "data/settings/DefaultSettings.h"
#include "foundation/crypto/CryptoUtil.h"

namespace online_tests {

namespace {

using OstrelLib::Utils::CryptoUtil;

class MetaDataTest : public CloudTest {
protected:
    // The metadata travels encrypted, so the JSON is sealed once here and the handler returns the
    // same text for each request. Serving again replaces the earlier answer.
    void ServeMeta(const engine::Json& meta) {
        const std::string sealed = CryptoUtil::Encrypt(meta.dump()).value();
        backend.On("GET", OstrelCloud::MetaDataPath, [sealed](const auto&) { return BackendAnswer{200, sealed}; });
    }
    // The gid is left empty, so a row can match the player only by id or sid.
    static engine::Json Row(std::int64_t id, const std::string& sid, const std::string& mail, int op, int ver) {
        return {{"id", id}, {"sid", sid}, {"gid", ""}, {"mail", mail}, {"op", op}, {"ver", ver}};
    }
};

// A value is a percentage added to one: 25 gives 1.25. -30 would give 0.7 and is raised to 1, 150
// would give 2.5 and is cut to 2.
TEST_F(MetaDataTest, MultipliersAreClampedBetweenOneAndTwo) {
    ServeMeta({{"up", true}, {"m", {{"vs_od", -30}, {"vs_od_g", 150}, {"c_od", 25}, {"ev_od", 0}}}});
    EXPECT_TRUE(Settle(OstrelCloud::GetMetaData()));
    const DefaultSettings& settings = DefaultSettings::Instance();
    EXPECT_FLOAT_EQ(settings.vsCashPercent, 1.0f);
    EXPECT_FLOAT_EQ(settings.vsGoldPercent, 2.0f);
    EXPECT_FLOAT_EQ(settings.careerCashPercent, 1.25f);
    EXPECT_FLOAT_EQ(settings.eventCashPercent, 1.0f);
}

// An override of 0 counts as absent, and a 0 in the asset itself then falls back to a built-in
// value, 10 for the minimum and 720 for the interval. Wrapped to 16 bits, 70000 would have become
// 4464. The call returns the "up" flag, and the overrides apply even when it is false.
TEST_F(MetaDataTest, OverridesApplyFromOneAndOutOfRangeValuesAreIgnored) {
    DefaultSettings& settings = DefaultSettings::Instance();
    settings.minFuelCapacity = 0;
    settings.maxFuelCapacity = 9;
    settings.defaultGold = 55;
    settings.fuelIntervalLv1 = 0;
    ServeMeta({{"up", false}, {"d", {{"fuel_min", 0}, {"fuel_max", 0}, {"default_g", 70000}, {"default_c", 5}}}});
    EXPECT_FALSE(Settle(OstrelCloud::GetMetaData()));
    EXPECT_EQ(settings.minFuelCapacity, 10) << "the asset's own 0 falls back";
    EXPECT_EQ(settings.maxFuelCapacity, 9) << "0 keeps the asset's value";
    EXPECT_EQ(settings.defaultGold, 55) << "beyond 16 bits: ignored, not wrapped";
    EXPECT_EQ(settings.defaultCash, 5);
    EXPECT_EQ(settings.fuelIntervalLv1, 720);
    ASSERT_TRUE(OstrelCloud::metaData);
}

TEST_F(MetaDataTest, QueuedOperationsRunOncePerVersion) {
    const std::string sid = PlayerDB::User().ServiceID();
    PlayerDB::User().bTime = Start - 5;
    // Operation 1 is marked done at version 3, so the first answer must be skipped and only the
    // same operation at version 4 may run.
    PlayerDB::Misc().SetModifiedOperationDone(1, 3);
    ServeMeta({{"m_us", {Row(0, sid, "", 1, 3)}}});
    Settle(OstrelCloud::GetMetaData());
    EXPECT_EQ(PlayerDB::User().bTime, Start - 5) << "ver 3 was done";

    ServeMeta({{"m_us", {Row(0, sid, "", 1, 4)}}});
    Settle(OstrelCloud::GetMetaData());
    EXPECT_EQ(PlayerDB::User().bTime, -1) << "ver 4 lifts the suspension";
    EXPECT_TRUE(PlayerDB::Misc().IsModifiedOperationDone({1, 4}));
}

// The second row for op 2 is ignored although its version 9 is higher than 1. The mail comes from
// the op 7 row, the last match that has one.
TEST_F(MetaDataTest, TheFirstMatchingRowOfAnOpWinsAndTheLastMailIsUsed) {
    const std::string sid = PlayerDB::User().ServiceID();
    OstrelCloud::ServerMetaData meta;
    meta.m_us = {{0, sid, "", "first@x.io", 2, 1},
                 {0, "other", "", "no@x.io", 5, 1},
                 {0, sid, "", "", 2, 9},
                 {0, sid, "", "last@x.io", 7, 2}};
    std::vector<std::pair<std::int32_t, std::int32_t>> operations;
    std::string email;
    EXPECT_TRUE(meta.TryGetModificationsForUser(sid, "", 0, operations, email));
    EXPECT_EQ(operations, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 1}, {7, 2}}));
    EXPECT_EQ(email, "last@x.io");
    // The empty gid and the id 0 are equal to those in the rows, yet "nobody" matches none: empty
    // identifiers must not count as a match, or every player without them would get every
    // operation.
    EXPECT_FALSE(meta.TryGetModificationsForUser("nobody", "", 0, operations, email));
}

TEST_F(MetaDataTest, OpTwoSendsTheAutomaticReportAndTheLayoutOnce) {
    const std::string sid = PlayerDB::User().ServiceID();
    PlayerDB::SetControlScheme(ControlScheme::ButtonsAuto, {ButtonMap{}}, false);
    PlayerDB::Flush("test");
    ServeMeta({{"m_us", {Row(0, sid, "me@x.io", 2, 1)}}});
    Settle(OstrelCloud::GetMetaData());
    // The second fetch brings the same row at the same version, which must send nothing more.
    Settle(OstrelCloud::GetMetaData());
    // The layout request is not covered by awaiting the metadata call, so the test keeps running
    // until it arrives.
    EXPECT_TRUE(RunUntilDone([&] { return RequestsTo("/dev/scheme_log.php") == 1; }));
    EXPECT_EQ(RequestsTo("/Prod/bug_report.php"), 1);
    const auto report = backend.LastRequest("/Prod/bug_report.php");
    EXPECT_EQ(report->Field("auto"), "1");
    EXPECT_EQ(report->Field("mail"), "me@x.io");
    EXPECT_TRUE(PlayerDB::Bugs().reports.empty()) << "automatic reports are never stored";
}

TEST_F(CloudTest, BanCheckAsksOnceAnHourAndSendsOnlyWhatItKnows) {
    // The spaces check that the answer is trimmed before its mark is looked for. The number after
    // the mark becomes bTime.
    Answer(OstrelCloud::BanPath, 200, "  YALLA_" + std::to_string(Start + 5000));
    EXPECT_TRUE(Settle(OstrelCloud::CheckBan())) << "the ban answer";
    EXPECT_EQ(PlayerDB::User().bTime, Start + 5000);
    EXPECT_EQ(OstrelCloud::lastCheckBan, Start);
    EXPECT_EQ(PlayerDB::Metric().lastChReport, Start);
    const auto request = backend.LastRequest(OstrelCloud::BanPath);
    EXPECT_EQ(FieldNames(*request), (std::vector<std::string>{"sid", "gid", "cihaz", "ver", "verint"}));

    UTCTime::SetTime(Start + 3599);
    EXPECT_FALSE(Settle(OstrelCloud::CheckBan())) << "not suspended yet";
    EXPECT_EQ(RequestsTo(OstrelCloud::BanPath), 1) << "within the hour";
    UTCTime::SetTime(Start + 5000);
    // 5000 s is past the hour, so a new request would be allowed. That none is made shows the
    // stored bTime is consulted before the hourly rule.
    EXPECT_TRUE(Settle(OstrelCloud::CheckBan())) << "suspended now, without asking";
    EXPECT_EQ(RequestsTo(OstrelCloud::BanPath), 1);
}

// The mark counts only at the start of the trimmed answer; here it sits inside a JSON value, and
// bTime stays 0.
TEST_F(CloudTest, ABanMarkInsideATextSuspendsNoOne) {
    Answer(OstrelCloud::BanPath, 200, R"({"username":"YALLA_1"})");
    EXPECT_FALSE(Settle(OstrelCloud::CheckBan()));
    EXPECT_EQ(PlayerDB::User().bTime, 0);
}

TEST_F(CloudTest, ForceSyncIsExactlyOne) {
    for (const auto& [body, force] : {std::pair{" 1 ", true}, std::pair{"0", false}, std::pair{"2", false},
                                      std::pair{"yes", false}, std::pair{"", false}}) {
        Answer(OstrelCloud::ForceSyncPath, 200, body);
        EXPECT_EQ(Settle(OstrelCloud::CheckForceSync()), force) << body;
    }
    // Without a gms id the call answers false by itself, which is why the count stays at the five
    // requests of the loop.
    PlayerDB::User().SetGmsId("");
    EXPECT_FALSE(Settle(OstrelCloud::CheckForceSync()));
    EXPECT_EQ(RequestsTo(OstrelCloud::ForceSyncPath), 5);
}

TEST_F(CloudTest, DeletionAnswersWhetherTheServerDeleted) {
    Answer(OstrelCloud::DeletePath, 200, "OK");
    EXPECT_TRUE(Settle(OstrelCloud::DeleteProfile()));
    const auto request = backend.LastRequest(OstrelCloud::DeletePath);
    // The gms id is sent in Base64 and has to be decoded before the comparison.
    EXPECT_EQ(CryptoUtil::FromBase64(request->Field("gs_id").value_or("")), GmsId);
    EXPECT_FALSE(request->Field("id")) << "a local profile";
    Answer(OstrelCloud::DeletePath, 403, "no");
    EXPECT_FALSE(Settle(OstrelCloud::DeleteProfile()));
    PlayerDB::User().SetGmsId("");
    EXPECT_FALSE(Settle(OstrelCloud::DeleteProfile())) << "nothing to authorise it";
    // Two requests for three calls: the one without a gms id never reached the backend.
    EXPECT_EQ(RequestsTo(OstrelCloud::DeletePath), 2);
}

TEST_F(CloudTest, LogsAreSpacedDedupedAndCut) {
    // Trimming comes before cutting: the 401 letters lose their spaces and then one letter. An
    // empty location is sent as "auto".
    OstrelCloud::SendLog("", "  " + std::string(401, 'a') + " ");
    EXPECT_TRUE(RunUntilDone([&] { return RequestsTo(OstrelCloud::LogPath) == 1; }));
    const auto request = backend.LastRequest(OstrelCloud::LogPath);
    EXPECT_EQ(request->Field("problem"), std::string(400, 'a'));
    EXPECT_EQ(request->Field("loc"), "auto");
    ASSERT_EQ(request->files.size(), 1u);
    EXPECT_EQ(request->files[0].fileName, "data.dat");

    UTCTime::SetTime(Start + 599);
    // At 599 s the log is dropped and not remembered as sent, so the same pair may go out at 600
    // s. At 1300 s the spacing is met again, 700 s after the last one, but the pair is now a
    // repeat.
    OstrelCloud::SendLog("x", "another");
    UTCTime::SetTime(Start + 600);
    OstrelCloud::SendLog("x", "another");
    UTCTime::SetTime(Start + 1300);
    OstrelCloud::SendLog("x", "another");
    EXPECT_TRUE(RunUntilDone([&] { return RequestsTo(OstrelCloud::LogPath) == 2; }));
    // The extra frames give a wrongly sent third log time to arrive before the final count.
    RunFrames(10);
    EXPECT_EQ(RequestsTo(OstrelCloud::LogPath), 2) << "the same pair once, the first within 600 s dropped";
}

TEST_F(CloudTest, ALogCutNeverSplitsACharacter) {
    // 399 units and a character of two units: the cut at 400 leaves it out whole.
    OstrelCloud::SendLog("x", std::string(399, 'a') + "\xF0\x9F\x9A\x97");
    EXPECT_TRUE(RunUntilDone([&] { return RequestsTo(OstrelCloud::LogPath) == 1; }));
    EXPECT_EQ(backend.LastRequest(OstrelCloud::LogPath)->Field("problem"), std::string(399, 'a'));
}

} // namespace

} // namespace online_tests

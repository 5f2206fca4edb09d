/*
 * Runs OstrelCloud's sync against canned backend answers and checks which CloudResponse comes
 * back, what client state is left and which requests went out. A test registers an answer for a
 * path, drives the returned task to its end with Settle, then reads the static flags of
 * OstrelCloud, the records of PlayerDB and the backend's request log. Those flags and records
 * carry over from one call to the next within a test, so the order of the steps matters. The rules
 * deciding whether a sync may run at all are covered too: sign-in, suspension, elapsed time and
 * play history.
 */
#include "CloudTest.h"

#include "data/records/PlayerMessages.h"
#include "foundation/crypto/CryptoUtil.h"
#include "ui/widgets/UIOstrelButton.h"

#include <functional>
#include <optional>

namespace online_tests {

namespace {

using CloudResponse = OstrelCloud::CloudResponse;
using OstrelLib::Utils::CryptoUtil;

// Builds the long form of a sync answer. The defaults describe a plain success; conflict leads to
// AccountConflict and a nonzero deleted time to DeletedProfile. The uid is 64 bits wide so that a
// row can send 4294967296, one more than a std::uint32_t holds.
std::string RemoteJson(std::int64_t uid, const std::string& gsId, bool conflict = false, std::int64_t deleted = 0) {
    // A braced list becomes a JSON object only when each element is itself a pair starting with a
    // string. The summary is therefore an object, while {"d2"} becomes an array with one entry.
    return engine::Json{{"uid", uid},
                        {"blocked", false},
                        {"gs_id", gsId},
                        {"conflict", conflict},
                        {"profile", 2},
                        {"upload_date", 1'700'000'000},
                        {"delete_date", deleted},
                        {"summary", {{"username", "cloud"}, {"device", "other phone"}, {"devices", {"d2"}}}}}
        .dump();
}

// One backend answer with the result and client state it must lead to. The ban time comes last
// with a default, so rows that carry none can leave it out.
struct SyncRow {
    const char* name;
    int status;
    std::string body;
    CloudResponse result;
    bool canAutoSync;
    bool hasConflict;
    // The uid the answer leaves in RemoteUser.
    std::uint32_t remoteUid;
    // The cloud user id the profile names afterwards; empty: unchanged.
    std::optional<std::uint32_t> linkedUid;
    // The number after "YALLA_" in a ban answer, such as 1900000010. It stays 0 when the text
    // after the prefix is no number, although the result is still UserBlocked.
    std::int64_t bTime = 0;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one CloudTest already has.
class SyncAnswerTest : public CloudTest, public testing::WithParamInterface<SyncRow> {};

TEST_P(SyncAnswerTest, EachAnswerLeavesTheClientInItsState) {
    const SyncRow& row = GetParam();
    MaySync();
    // Set where a success must raise it; the sync itself clears the conflict first.
    OstrelCloud::canAutoSync = row.result != CloudResponse::Success;
    OstrelCloud::hasConflict = true;
    // A marker no answer contains. Rows that expect 99 show that the short form leaves RemoteUser
    // alone, and rows that expect 0 show that it was reset.
    OstrelCloud::RemoteUser.uid = 99;
    // Taken before the call, because rows without a linkedUid must end with exactly this id.
    const std::string idBefore = PlayerDB::User().ID;
    Answer(OstrelCloud::SyncPath, row.status, row.body);
    // Moved on after the setup, so that a stamp made by this sync differs from one made at Start.
    UTCTime::SetTime(Start + 50);

    EXPECT_EQ(Settle(OstrelCloud::SyncWithCloud("SyncWithCloud@Intro", true, false)), row.result) << row.name;

    EXPECT_EQ(OstrelCloud::canAutoSync, row.canAutoSync) << row.name;
    EXPECT_EQ(OstrelCloud::hasConflict, row.hasConflict) << row.name;
    EXPECT_EQ(OstrelCloud::RemoteUser.uid, row.remoteUid) << row.name;
    EXPECT_EQ(PlayerDB::User().introSync, Start + 50) << row.name << ": stamped whatever the answer";
    EXPECT_EQ(PlayerDB::User().ID, row.linkedUid ? OstrelCloud::EncryptedId(*row.linkedUid) : idBefore) << row.name;
    EXPECT_EQ(PlayerDB::User().bTime, row.bTime) << row.name;
    // A lower bound only: the number of attempts is not fixed here, just that the answer really
    // was asked for.
    EXPECT_GE(RequestsTo(OstrelCloud::SyncPath), 1) << row.name;
}

// The short form is the uid in decimal, encoded as Base64: "1234" becomes "MTIzNA==" and "0"
// becomes "MA==". A bare "1234" would decode to the bytes D7 6D F8, which are not valid UTF-8.
const std::string ShortForm1234 = CryptoUtil::ToBase64("1234").value();
const std::string ShortForm0 = CryptoUtil::ToBase64("0").value();
const std::string ShortFormWord = CryptoUtil::ToBase64("uid").value();

// A gs_id of "g-other" is refused only after RemoteUser has taken uid 7, but the profile is not
// linked. A uid of 0 or beyond 32 bits leaves RemoteUser at 0. Conflict and deletion still link
// uid 7, although neither is a success.
INSTANTIATE_TEST_SUITE_P(
    Answers, SyncAnswerTest,
    testing::Values(
        SyncRow{"client error", 400, "bad", CloudResponse::ServerError, false, false, 0, std::nullopt},
        SyncRow{"server error", 500, "", CloudResponse::ServerMaintenanceError, false, false, 0, std::nullopt},
        SyncRow{"empty", 200, "", CloudResponse::None, false, false, 0, std::nullopt},
        SyncRow{"ban", 200, "YALLA_1900000010", CloudResponse::UserBlocked, false, false, 0, std::nullopt,
                1'900'000'010},
        SyncRow{"ban without a number", 200, "YALLA_soon", CloudResponse::UserBlocked, false, false, 0, std::nullopt},
        SyncRow{"ban text inside a summary", 200, R"({"uid":7,"gs_id":"g-player","summary":{"username":"YALLA_1"}})",
                CloudResponse::Success, true, false, 7, 7u},
        SyncRow{"conflict", 200, RemoteJson(7, "g-player", true), CloudResponse::AccountConflict, false, true, 7, 7u},
        SyncRow{"deleted", 200, RemoteJson(7, "g-player", false, 1'800'000'000), CloudResponse::DeletedProfile, false,
                false, 7, 7u},
        SyncRow{"uid 0", 200, RemoteJson(0, "g-player"), CloudResponse::GMSWrongUser, false, false, 0, std::nullopt},
        SyncRow{"uid beyond 32 bits", 200, RemoteJson(4'294'967'296, "g-player"), CloudResponse::GMSWrongUser, false,
                false, 0, std::nullopt},
        SyncRow{"other game-services id", 200, RemoteJson(7, "g-other"), CloudResponse::GMSWrongUser, false, false, 7,
                std::nullopt},
        SyncRow{"profile", 200, RemoteJson(7, "g-player"), CloudResponse::Success, true, false, 7, 7u},
        SyncRow{"short form", 200, ShortForm1234, CloudResponse::Success, true, false, 99, 1234u},
        SyncRow{"short form 0", 200, ShortForm0, CloudResponse::None, true, false, 99, std::nullopt},
        SyncRow{"short form without a number", 200, ShortFormWord, CloudResponse::None, true, false, 99, std::nullopt},
        // Not Base64 of a text, so read as it is.
        SyncRow{"a bare 1234", 200, "1234", CloudResponse::Success, true, false, 99, 1234u}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "uid 0" becomes
        // "uid_0". Names must also stay distinct after the replacement, or registering the suite
        // fails.
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST_F(CloudTest, SyncStateAfterASuccessAndAConflictAsTheTableSays) {
    MaySync();
    Answer(OstrelCloud::SyncPath, 200, RemoteJson(7, GmsId));
    // Raised beforehand so that the check below proves a successful sync lowers it.
    OstrelCloud::forceServerAvailable = true;
    EXPECT_EQ(Settle(OstrelCloud::SyncWithCloud("x", true, false)), CloudResponse::Success);
    EXPECT_FALSE(OstrelCloud::forceServerAvailable);
    EXPECT_EQ(PlayerDB::User().lastSync, Start);
    // The upload time comes from upload_date in the answer, whereas lastSync above comes from the
    // client's clock.
    EXPECT_EQ(PlayerDB::User().lastUpload, 1'700'000'000);

    Answer(OstrelCloud::SyncPath, 200, RemoteJson(7, GmsId, true));
    EXPECT_EQ(Settle(OstrelCloud::SyncWithCloud("x", true, false)), CloudResponse::AccountConflict);
    EXPECT_EQ(OstrelCloud::RemoteSummary().username, "cloud");
    // Searched rather than compared whole, since the list may hold other devices as well.
    const auto& devices = PlayerDB::User().devices;
    EXPECT_NE(std::find(devices.begin(), devices.end(), "d2"), devices.end()) << "the cloud copy's devices";
}

TEST_F(CloudTest, TheSyncRequestCarriesItsFieldsInOrder) {
    MaySync();
    // The result is ignored because only the request matters here, and no answer is registered for
    // it.
    Settle(OstrelCloud::SyncWithCloud(OstrelCloud::ProfileMenuSyncLocation, true, false));
    const auto request = backend.LastRequest(OstrelCloud::SyncPath);
    ASSERT_TRUE(request);
    const std::vector<std::string> expected = {"op", "local", "gid", "sid", "ID", "create", "cihaz", "ver", "verint"};
    EXPECT_EQ(FieldNames(*request), expected);
    EXPECT_EQ(request->Field("op"), "SYNC");
    EXPECT_EQ(request->Field("ID"), " ") << "a local profile";
    EXPECT_EQ(request->Field("create"), "1");
    ASSERT_EQ(request->files.size(), 1u);
    EXPECT_EQ(request->files[0].fileName, "data.dat");
    EXPECT_EQ(request->files[0].data, SaveBytes());
    const auto local = engine::ParseJson(request->Field("local").value_or(""));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->begin().key(), "file_date") << "nlohmann sorts; the text keeps the order";
    // The order has to be checked on the raw text, since parsing loses it. Searching backwards
    // from position 0 can match only at the start, so 0 means the text begins with this prefix.
    EXPECT_EQ(request->Field("local")->rfind("{\"ozet\":{\"gs_name\":", 0), 0u);
}

// The sync answer may be a command instead of a profile. The padding around DOWNLOAD must be
// ignored, and the sync then fetches the save itself and reports Downloaded, not Success.
TEST_F(CloudTest, DownloadAnswerTakesTheCloudSave) {
    MaySync();
    const engine::Bytes cloud = SaveBytes();
    Answer(OstrelCloud::SyncPath, 200, "  DOWNLOAD \n");
    backend.On("POST", OstrelCloud::DownloadPath, [cloud](const auto&) {
        return BackendAnswer{200, std::string(cloud.begin(), cloud.end()), "application/octet-stream"};
    });
    EXPECT_EQ(Settle(OstrelCloud::SyncWithCloud("x", true, false)), CloudResponse::Downloaded);
    EXPECT_EQ(RequestsTo(OstrelCloud::DownloadPath), 1);
}

TEST_F(CloudTest, RefusedSyncsSendNoSave) {
    // A local profile that may not sync: only the ban check runs.
    EXPECT_EQ(Settle(OstrelCloud::SyncWithCloud("x", false, false)), CloudResponse::None);
    EXPECT_EQ(RequestsTo(OstrelCloud::SyncPath), 0);
    EXPECT_EQ(RequestsTo(OstrelCloud::BanPath), 1);
    EXPECT_FALSE(OstrelCloud::canAutoSync);

    PlayerDB::User().SetGmsId("");
    EXPECT_EQ(Settle(OstrelCloud::SyncWithCloud("x", true, false)), CloudResponse::GMSSignInError);
    EXPECT_EQ(RequestsTo(OstrelCloud::BanPath), 1) << "checked within the hour";

    // bTime is the moment a suspension starts, so one second in the past means suspended. The
    // game-services id is still empty, yet the result is UserBlocked: the suspension outranks the
    // missing sign-in.
    PlayerDB::User().bTime = Start - 1;
    EXPECT_EQ(Settle(OstrelCloud::SyncWithCloud("x", true, false)), CloudResponse::UserBlocked);
    EXPECT_EQ(RequestsTo(OstrelCloud::SyncPath), 0);
}

struct AvailabilityRow {
    std::int64_t lastSync;
    std::int64_t now;
    bool available;
};

// The limit is inclusive: 299 seconds after the last sync is too early and 300 is enough. A
// lastSync of 0 counts as long ago.
TEST_F(CloudTest, ServerAvailabilityAndAutoSyncTimes) {
    for (const AvailabilityRow& row : {AvailabilityRow{0, Start, true}, AvailabilityRow{Start, Start + 299, false},
                                       AvailabilityRow{Start, Start + 300, true}}) {
        PlayerDB::User().lastSync = row.lastSync;
        UTCTime::SetTime(row.now);
        EXPECT_EQ(OstrelCloud::IsServerAvailable(), row.available) << row.now - row.lastSync;
        EXPECT_EQ(OstrelCloud::IsTimeToAutoSync(300), row.available);
    }
    OstrelCloud::ClearCache();
    EXPECT_TRUE(OstrelCloud::IsServerAvailable());
}

// Each step builds on the state the previous one left, so reordering them changes what is tested.
// Ten races plus a season or a versus game are enough; a purchase is enough by itself, even with
// nine races. A deleted remote account overrules both.
TEST_F(CloudTest, CanSyncProfilesRows) {
    EXPECT_FALSE(OstrelCloud::CanSyncProfiles()) << "a new player";
    PlayerDB::Metric().totalPlayedNum = 10;
    EXPECT_FALSE(OstrelCloud::CanSyncProfiles()) << "races but no versus game or season";
    PlayerDB::Games().completedSeasons = 1;
    EXPECT_TRUE(OstrelCloud::CanSyncProfiles());
    PlayerDB::Games().completedSeasons = 0;
    PlayerDB::Games().completedVSGames = {3};
    EXPECT_TRUE(OstrelCloud::CanSyncProfiles());
    PlayerDB::Metric().totalPlayedNum = 9;
    EXPECT_FALSE(OstrelCloud::CanSyncProfiles()) << "nine races";
    PlayerDB::Inventory().purchaseData.emplace_back();
    EXPECT_TRUE(OstrelCloud::CanSyncProfiles()) << "a purchase";
    PlayerDB::User().ID = OstrelCloud::EncryptedId(5);
    PlayerDB::User().dataDeletedTime = 1;
    EXPECT_FALSE(OstrelCloud::CanSyncProfiles()) << "the remote account was deleted";
}

TEST_F(CloudTest, RequestFailuresMapToResults) {
    using E = OstrelLib::Utils::RequestUtil::RequestError;
    // Several errors share one result, so a caller cannot tell a timeout from a server under
    // maintenance. ClientError becomes ServerError, just as status 400 does in the sync table.
    const std::pair<E, CloudResponse> rows[] = {
        {E::None, CloudResponse::Success},
        {E::SSLError, CloudResponse::SSLError},
        {E::ClientError, CloudResponse::ServerError},
        {E::Timeout, CloudResponse::ServerMaintenanceError},
        {E::ServerMaintenanceError, CloudResponse::ServerMaintenanceError},
        {E::UnknownError, CloudResponse::ServerMaintenanceError},
        {E::DownloadError, CloudResponse::DownloadError},
        {E::CurlError65, CloudResponse::ServerMaintenanceError},
    };
    for (const auto& [error, result] : rows) {
        EXPECT_EQ(OstrelCloud::HandleResponse(error), result) << static_cast<int>(error);
    }
}

TEST_F(CloudTest, AutoSyncPostsTheReminderWhenItMayNotRun) {
    MaySync();
    // Far enough back that the waiting time cannot be what stops the sync; only the autoSync
    // setting differs between the two calls.
    PlayerDB::User().lastSync = Start - 10'000;
    PlayerDB::User().autoSync = false;
    Settle(OstrelCloud::SyncAuto("x", true));
    EXPECT_EQ(RequestsTo(OstrelCloud::SyncPath), 0);
    EXPECT_EQ(PlayerDB::Messages().messages.size(), 1u) << "the reminder";

    PlayerDB::User().autoSync = true;
    Answer(OstrelCloud::SyncPath, 200, RemoteJson(7, GmsId));
    Settle(OstrelCloud::SyncAuto("x", true));
    EXPECT_EQ(RequestsTo(OstrelCloud::SyncPath), 1);
    // The lock is shared by the buttons and would outlast the task if the sync left it on.
    EXPECT_FALSE(Module::UI::UIOstrelButton::Locked) << "unlocked again";
}

} // namespace

} // namespace online_tests
